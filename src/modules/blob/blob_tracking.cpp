// Blob_Tracking: follows blobs from frame to frame and reports their tracks.
#include "core/module_definition.h"
#include "core/option_tables.h"
#include "modules/definitions.h"

namespace oc::modules {

// The body is empty, so none of the parameters below are declared as members here, and every
// virtual call runs ModuleCore's version.
class BlobTrackingCore final : public virtual ModuleCore {};

namespace {
// catalogText joins its string pieces into one text, which splices the shared kColorOptions and
// kFontSizeOptions lists into the options fields of graphic_color_index and id_font_size_index.
// Being constexpr, the joining is done at compile time. Each track_ flag pairs with the _weight
// that follows it. By their descriptions the limits switch off differently: length_limit below 1,
// but the x and y limits only at exactly 0. A track is reported after present_after_frames trail
// points and present_after_pixels of movement.
constexpr auto kInputs = catalogText(
    "raw_image,text,,Raw Image,Images,The name of the stored image whose pixels are measured for each blob\n"
    "blob_image,text,,Blob Image,Images,The name of the stored image holding the blobs to track\n"
    "track_color,bool,0:no;1:yes,Track Color,Features,Compare the mean colors of blobs and tracks\n"
    "color_weight,float,,Color Weight,Features,The weight of the color score\n"
    "track_size,bool,0:no;1:yes,Track Size,Features,Compare the areas of blobs and tracks\n"
    "size_weight,float,,Size Weight,Features,The weight of the size score\n"
    "track_location,bool,0:no;1:yes,Track Location,Features,Compare the positions of blobs and tracks\n"
    "location_weight,float,,Location Weight,Features,The weight of the location score\n"
    "track_aspect,bool,0:no;1:yes,Track Aspect,Features,Compare the aspect ratios of blobs and tracks\n"
    "aspect_weight,float,,Aspect Weight,Features,The weight of the aspect score\n"
    "track_orientation,bool,0:no;1:yes,Track Orientation,Features,Compare the orientations of blobs and tracks\n"
    "orientation_weight,float,,Orientation Weight,Features,The weight of the orientation score\n"
    "track_shape,bool,0:no;1:yes,Track Shape,Features,Compare the outline shapes of blobs and tracks\n"
    "shape_weight,float,,Shape Weight,Features,The weight of the shape score\n"
    "track_histogram,bool,0:no;1:yes,Track Histogram,Features,Compare the color histograms of blobs and tracks\n"
    "histogram_weight,float,,Histogram Weight,Features,The weight of the histogram score\n"
    "track_overlap,bool,0:no;1:yes,Track Overlap,Features,Compare the overlap with the previous frame of blobs and tracks\n"
    "overlap_weight,float,,Overlap Weight,Features,The weight of the overlap score\n"
    "match_threshold,float,0.0;1.0,Match Threshold,Tracking,The lowest score at which a blob continues a track\n"
    "length_limit,int,,Length Limit,Tracking,The furthest a blob may move between frames in pixels; below 1 switches the limit off\n"
    "x_length_limit,int,,X Length Limit,Tracking,The furthest a blob may move sideways between frames; 0 switches the limit off\n"
    "y_length_limit,int,,Y Length Limit,Tracking,The furthest a blob may move up or down between frames; 0 switches the limit off\n"
    "tracking_precision,float,,Tracking Precision,Tracking,A new trail point is stored only when the blob moved more than this many pixels\n"
    "present_after_frames,int,,Present After Frames,Tracking,The trail points a track needs before it is reported\n"
    "present_after_pixels,float,,Present After Pixels,Tracking,How far a track must have moved before it is reported\n"
    "absent_after_frames,int,,Absent After Frames,Tracking,The frames a track may go unmatched before it is dropped\n"
    "remove_untracked_blobs,bool,0:no;1:yes,Remove Untracked Blobs,Tracking,Blacken the blobs that do not belong to a reported track\n"
    "graphic_color_index,list,", kColorOptions, ",Graphic Color,Display,The color of the trails and labels\n"
    "show_score_index,list,0:None;1:Overlap;2:Location;3:Size;4:Color;5:Aspect;6:Orientation;7:Shape;8:Histogram;9:Combined,Show Score,Display,The score written next to each track\n"
    "display_id,bool,0:no;1:yes,Display ID,Display,Write each track's id next to its blob\n"
    "id_font_size_index,list,", kFontSizeOptions, ",ID Font Size,Display,The size of the id and score texts\n"
    "display_trail,bool,0:no;1:yes,Display Trail,Display,Draw the recent path of each track\n"
    "trail_length,int,,Trail Length,Display,The number of recent points drawn in each trail\n"
    "display_as_annotation,bool,0:no;1:yes,Display As Annotation,Display,Draw in the annotation pass instead of into the image\n");
// Only four names are declared, but the descriptions add derived ones. For a track with id 7,
// BLOB_TRACKING_7 holds its path and BLOB_TRACKING_7_X and BLOB_TRACKING_7_Y its position, and if
// it is dropped this frame its path goes to BLOB_TRACKING_LOST_7. BLOB_TRACKING is flat, three
// integers per track (id, x, y), so two tracks give six values. BLOB_TRACKING_COUNT counts since
// creation, not per frame.
constexpr const char* kOutputs =
    "BLOB_TRACKING_LOST_IDS,int_array,,Lost IDs,Results,The ids of the tracks dropped in this frame; the path of each is published as BLOB_TRACKING_LOST_ followed by its id\n"
    "BLOB_TRACKING,int_array,,Blob Tracking,Results,Id x y of every reported track; each track's path and position are also published as BLOB_TRACKING_ followed by its id (and _X and _Y)\n"
    "BLOB_TRACKING_IDS,int_array,,Tracking IDs,Results,The ids of the reported tracks\n"
    "BLOB_TRACKING_COUNT,int,,Tracking Count,Results,The number of tracks reported since the module was created\n";
}  // namespace

// kInputs is a catalogText object rather than a char pointer, so c_str() passes its text, while
// kOutputs is a plain literal and goes in as it is.
extern const ModuleDefinition BlobTrackingCoreDefinition = {
    "BlobTrackingCore", "Blobs",
    "Tracks blobs from one image to the next using various blob features",
    "Blob_Tracking.php", kInputs.c_str(), kOutputs, &createModule<BlobTrackingCore>};

}  // namespace oc::modules
