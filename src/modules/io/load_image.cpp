// Load_Image: loads an image file, or a folder of images in sequence, as the current or a stored image.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/frame.h"
#include "core/module_definition.h"
#include "image/image_file.h"
#include "modules/definitions.h"
#include "platform/system.h"
#include "vars/variable_store.h"

namespace oc::modules {

namespace {

namespace fs = std::filesystem;

// printf-style text taking a path: loadFile reports it with the file that failed, nextInSequence
// with the folder setting when no images are found, and loadFile clears it after a success.
constexpr const char* kLoadFailedMessage = "Failed to load image: %s";
// Passed through a "%s" format, so the text itself is never read as a format; loadFile clears it
// with clearReport("%s") on success.
constexpr const char* kUnrecognizedMessage =
    "Unrecognized image type! Please select a jpg, png, gif, etc. image file.";

// Values match the load_destination choices 0, 1 and 2 in kInputs; deliver compares destination_
// against them.
enum Destination { kDisplay = 0, kMarker = 1, kDisplayAndMarker = 2 };

// Judges a file by its extension alone through formatFromExtension: unknown formats and PDF are
// left out of folder listings whatever the content.
bool readableImageName(const fs::path& path) {
    const int format = formatFromExtension(path.string());
    return format != kUnknownImageFormat && format != kPdfImageFormat;
}

// Takes its argument by copy and lowers each byte; the unsigned char cast keeps negative chars out
// of std::tolower. The alphabetical sort lowers both names on every comparison.
std::string lowerText(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Compares names so that runs of digits compare by their value: "image2" before "image10".
bool numericallyBefore(const std::string& a, const std::string& b) {
    // i and j advance separately, because equal numbers with different leading zeros span
    // different lengths in a and b.
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool da = std::isdigit(static_cast<unsigned char>(a[i])), db = std::isdigit(static_cast<unsigned char>(b[j]));
        // Both at a digit: the whole digit runs are compared as numbers.
        if (da && db) {
            std::size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
            std::string na = a.substr(i, ei - i), nb = b.substr(j, ej - j);
            // Leading zeros are stripped; an all-zero run becomes empty because find_first_not_of
            // returns npos and min clamps it to the size, so "007" becomes "7" and "000" equals
            // "0".
            na.erase(0, std::min(na.find_first_not_of('0'), na.size()));
            nb.erase(0, std::min(nb.find_first_not_of('0'), nb.size()));
            // Without leading zeros the shorter run is the smaller number: "img7" against "img10"
            // compares "7" with "10", length 1 < 2, so true.
            if (na.size() != nb.size()) return na.size() < nb.size();
            // Equal lengths: character order is numeric order.
            if (na != nb) return na < nb;
            // Equal values such as "01" and "1" decide nothing; comparison goes on after both
            // runs.
            i = ei;
            j = ej;
            continue;
        }
        // Otherwise one character each is compared, ignoring case.
        const char ca = static_cast<char>(std::tolower(static_cast<unsigned char>(a[i])));
        const char cb = static_cast<char>(std::tolower(static_cast<unsigned char>(b[j])));
        if (ca != cb) return ca < cb;
        ++i;
        ++j;
    }
    // One name ran out: the one with fewer characters left comes first, so "a1" precedes "a1b";
    // equal names give false, as std::sort needs.
    return a.size() - i < b.size() - j;
}

// The number in a file name: its last run of digits, 0 when it has none (or it does not fit).
int numberInName(const std::string& label) {
    // Position of the last digit; the run is then walked back to its first digit.
    const auto end = label.find_last_of("0123456789");
    if (end == std::string::npos) return 0;
    auto begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(label[begin - 1]))) --begin;
    const std::string digits = label.substr(begin, end + 1 - begin);
    // More than 9 digits gives 0 instead of calling std::stoi, since nine decimal digits always
    // fit in int. "frame_0042" gives 42, "v2_shot15" gives 15.
    return digits.size() > 9 ? 0 : std::stoi(digits);
}

}  // namespace

// Loads one file per pass. In sequence mode the folder named by "filename" (or the folder of the
// file it names) is listed once, its images sorted by path (alphabetically without regard to case,
// or numerically), and each pass loads the next image once "frame_delay" milliseconds have passed
// since the last one (until then the last image is shown again). After the last image the sequence
// starts again when looping, else it stays on the last image. A single file is read when its name
// changes (or a setting does) and shown again from memory on the following passes.
class LoadCore final : public virtual ModuleCore {
public:
    // Binds each setting name of kInputs to its member and default; the names must match the table
    // for values to reach these fields.
    LoadCore() {
        declareText("filename", filename_, "");
        declareText("marker_name", markerName_, "");
        declareInt("load_destination", destination_, kDisplay);
        declareBool("load_numbered_images", numbered_, false);
        declareInt("frame_delay", frameDelay_, 0);
        declareBool("loop_playback", loop_, false);
        declareBool("recursive", recursive_, false);
        declareBool("numerical_sort", numericalSort_, false);
        declareInt("page_number", page_, 0);
        declareInt("large_bit_mode", largeBitMode_, 0);
    }

    void loadParameters() override {
        ModuleCore::loadParameters();
        sequence_.clear();  // settings changed: the folder is listed again
        position_ = 0;
        // Clearing loadedPath_ makes the next pass read the file from disk even under an unchanged
        // name, so a new page or large-bit mode takes effect.
        loadedPath_.clear();
    }

    // Returns 0 when there is no path or loading fails, otherwise deliver's result; a failed load
    // leaves loadedPath_ as it was, so the next pass tries the same path again.
    int process(unsigned char* image, void* wide, unsigned char* auxiliary, int width, int height, int flags) override {
        ModuleCore::process(image, wide, auxiliary, width, height, flags);
        const std::string path = numbered_ ? nextInSequence() : filename_;
        if (path.empty()) return 0;
        // Reads only when the path differs from the one held in file_, so a single file is decoded
        // once and reused.
        if (path != loadedPath_ && !loadFile(path)) return 0;
        // Result names are published on every pass, reloaded or not.
        publishNames(path);
        return deliver(image, wide, auxiliary);
    }

private:
    bool loadFile(const std::string& path) {
        // An out-of-range large_bit_mode is clamped to the valid LargeBitMode values, and a
        // negative page becomes 0, before the call.
        const int mode = std::clamp(largeBitMode_, 0, kLargeBitModeCount - 1);
        const int result = file_.load(path, std::max(page_, 0), static_cast<LargeBitMode>(mode));
        if (result == kLoadUnrecognized) {
            reportOnce("%s", kUnrecognizedMessage);
            return false;
        }
        if (result != kLoadDone) {
            reportOnce(kLoadFailedMessage, path.c_str());
            return false;
        }
        // A success clears both load reports.
        clearReport("%s");
        clearReport(kLoadFailedMessage);
        loadedPath_ = path;
        return true;
    }

    std::vector<std::string> listFolder() const {
        // When filename_ names a file rather than a folder, or the check fails, its parent folder
        // is listed; a bare "shot.png" has an empty parent and becomes ".".
        fs::path folder(filename_);
        std::error_code error;
        if (!fs::is_directory(folder, error)) folder = folder.parent_path();
        if (folder.empty()) folder = ".";
        std::vector<std::string> paths;
        // Keeps regular files with readable image extensions; folders themselves are not added.
        auto add = [&](const fs::directory_entry& entry) {
            if (entry.is_regular_file(error) && readableImageName(entry.path())) paths.push_back(entry.path().string());
        };
        // Folders that deny permission are skipped; any error ends the walk, keeping the paths
        // found so far.
        const auto options = fs::directory_options::skip_permission_denied;
        if (recursive_) {
            for (fs::recursive_directory_iterator it(folder, options, error), end; !error && it != end; it.increment(error))
                add(*it);
        } else {
            for (fs::directory_iterator it(folder, options, error), end; !error && it != end; it.increment(error))
                add(*it);
        }
        // Both sorts compare whole path strings, folders included.
        if (numericalSort_)
            std::sort(paths.begin(), paths.end(), numericallyBefore);
        else
            std::sort(paths.begin(), paths.end(),
                      [](const std::string& a, const std::string& b) { return lowerText(a) < lowerText(b); });
        return paths;
    }

    std::string nextInSequence() {
        // An empty list means not yet read, so the folder is listed on the first pass and after
        // every loadParameters; a folder without images is listed again on each pass.
        if (sequence_.empty()) {
            sequence_ = listFolder();
            position_ = 0;
            lastStep_ = 0;
            if (sequence_.empty()) {
                reportOnce(kLoadFailedMessage, filename_.c_str());
                return {};
            }
        }
        const std::uint64_t now = steadyMilliseconds();
        // lastStep_ 0 marks the first image: it is shown at once and position_ stays 0.
        const bool first = lastStep_ == 0;
        // Negative delays count as 0, which moves on every pass. With 500 ms and the first image
        // at t=1000, a pass at 1300 shows it again and one at 1500 moves to the second.
        const bool due = first || now - lastStep_ >= static_cast<std::uint64_t>(std::max(frameDelay_, 0));
        if (due) {
            // At the last image position_ wraps to 0 when looping, otherwise it stays put.
            if (!first && position_ + 1 < sequence_.size())
                ++position_;
            else if (!first && loop_)
                position_ = 0;
            // max keeps 0 free as the first-image marker even if the clock reads 0; the time is
            // renewed on every due pass, also at the end.
            lastStep_ = std::max<std::uint64_t>(now, 1);
        }
        // Published 1-based: the first image is 1 of IMAGE_MAX_SEQUENCE.
        publishInt("IMAGE_SEQUENCE", static_cast<std::int32_t>(position_ + 1));
        publishInt("IMAGE_MAX_SEQUENCE", static_cast<std::int32_t>(sequence_.size()));
        return sequence_[position_];
    }

    void publishNames(const std::string& path) const {
        // "/data/run/img_0042.png" publishes img_0042.png, /data/run, img_0042 and 42.
        const fs::path p(path);
        publishText("IMAGE_FILENAME", p.filename().string().c_str());
        publishText("IMAGE_PATH", p.parent_path().string().c_str());
        publishText("IMAGE_LABEL", p.stem().string().c_str());
        publishInt("IMAGE_NUMBER", numberInName(p.stem().string()));
    }

    // Puts the loaded image where "load_destination" says.
    int deliver(unsigned char* image, void* wide, unsigned char* auxiliary) {
        const int width = file_.width(), height = file_.height();
        // The marker copy is made first; if storing fails, nothing goes to the display either and
        // 0 is returned.
        if (destination_ == kMarker || destination_ == kDisplayAndMarker) {
            if (storeMarkedImage(markerName_.c_str(), file_.pixels().data(), width, height) == nullptr) return 0;
            publishInt("IMAGE_MARKER_WIDTH", width);
            publishInt("IMAGE_MARKER_HEIGHT", height);
        }
        // Marker only: the current frame is left untouched.
        if (destination_ == kMarker) return 1;
        // setFrameSize gets the file's size and the addresses of the three frame pointers; the
        // buffer it returns, checked for null, receives the pixels.
        unsigned char* target = setFrameSize(width, height, {&image, &wide, &auxiliary});
        if (target == nullptr) return 0;
        // Copies every byte of file_'s pixel buffer, so the target must hold at least that many.
        std::copy(file_.pixels().begin(), file_.pixels().end(), target);
        // storeSourceImage also receives the freshly loaded frame.
        storeSourceImage(target, width, height);
        return 1;
    }

    std::string filename_, markerName_;
    int destination_ = kDisplay, frameDelay_ = 0, page_ = 0, largeBitMode_ = 0;
    bool numbered_ = false, loop_ = false, recursive_ = false, numericalSort_ = false;

    ImageFile file_;
    std::string loadedPath_;  // the file whose pixels file_ holds
    // Sorted paths of the folder; empty until listed.
    std::vector<std::string> sequence_;
    // 0-based index into sequence_.
    std::size_t position_ = 0;
    std::uint64_t lastStep_ = 0;  // when the sequence last moved on; 0 before the first image
};

namespace {
// Each line gives name, type, range or value:label choices, label, group and help text; the names
// must match the declare calls in the constructor.
constexpr const char* kInputs =
    "filename,text,,Filename,Options,The path and name of the image file, or of the folder of images\n"
    "marker_name,text,,Marker Name,Options,The name under which the image is also stored for other modules\n"
    "load_destination,list,0:display;1:marker;2:display and marker,Load Destination,Options,Whether the image replaces the current image, is stored under the marker name, or both\n"
    "load_numbered_images,bool,0:Single image;1:Sequence,Load Numbered Images,Sequence,Load the images of the folder one after another, one per pass\n"
    "frame_delay,int,,Frame Delay,Sequence,The delay in milliseconds before the next image of a sequence is loaded\n"
    "loop_playback,bool,0:Stop at end;1:Loop,Loop Playback,Sequence,Restart with the first image after the last one\n"
    "recursive,bool,0:This folder;1:Include subfolders,Recursive,Sequence,Also load the images of subfolders\n"
    "numerical_sort,bool,0:Alphabetical;1:Numerical,Numerical Sort,Sequence,Sort names by their numbers so that image2 comes before image10\n"
    "page_number,int,,Page Number,Options,The page to load from a file that holds several pages\n"
    "large_bit_mode,list,0:High;1:Low;2:Sqrt;3:Normalize;4:Inv Sqrt;5:Center Mean;6:Below Mean;7:Above Mean;8:Around Mean;9:Pseudo Color 1;10:Pseudo Color 2;11:Pseudo Color 3,Large Bit Mode,Options,How images with more than 8 bits per channel are reduced to 8 bits\n";
// Names match the publishInt and publishText calls; IMAGE_SEQUENCE and IMAGE_MAX_SEQUENCE are set
// only in sequence mode, the marker size only when storing to a marker.
constexpr const char* kOutputs =
    "IMAGE_SEQUENCE,int,,Image Sequence,Results,The position of the loaded image in the sequence\n"
    "IMAGE_MAX_SEQUENCE,int,,Image Max Sequence,Results,The number of images in the sequence\n"
    "IMAGE_FILENAME,text,,Image Filename,Results,The file name of the loaded image\n"
    "IMAGE_PATH,text,,Image Path,Results,The folder of the loaded image\n"
    "IMAGE_LABEL,text,,Image Label,Results,The name of the loaded image without folder and extension\n"
    "IMAGE_NUMBER,int,,Image Number,Results,The number in the name of the loaded image\n"
    "IMAGE_MARKER_WIDTH,int,,Image Marker Width,Results,The width of the image stored under the marker name\n"
    "IMAGE_MARKER_HEIGHT,int,,Image Marker Height,Results,The height of the image stored under the marker name\n";
}  // namespace

// Registers LoadCore in the Loading/Saving group with the createModule factory.
extern const ModuleDefinition LoadCoreDefinition = {
    "LoadCore", "Loading/Saving",
    "Loads an image file, or the images of a folder in sequence, as the current image or as a stored image.",
    "Load_Image.php", kInputs, kOutputs, &createModule<LoadCore>};

}  // namespace oc::modules
