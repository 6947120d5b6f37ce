// Affine: maps a four-point area of the image onto a rectangle.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Empty class; ModuleCore supplies every member, and createModule<AffineCore> below builds it.
class AffineCore final : public virtual ModuleCore {};

namespace {
// The corners go clockwise from the upper left: point 1 is upper left, 2 upper right, 3 lower
// right and 4 lower left, each coordinate bounded 0 through 10000. transform_width and
// transform_height set the size of the result, for example 400 by 300, and each must be at least
// 1. For sample_mode, 0 selects Bilinear and 1 Pixelated. With perspective_compensation at 0, the
// area is mapped linearly.
constexpr const char* kInputs =
    "point_1_x,int,0;10000,Point 1 X,Points,The x coordinate of the upper left corner of the area\n"
    "point_1_y,int,0;10000,Point 1 Y,Points,The y coordinate of the upper left corner of the area\n"
    "point_2_x,int,0;10000,Point 2 X,Points,The x coordinate of the upper right corner of the area\n"
    "point_2_y,int,0;10000,Point 2 Y,Points,The y coordinate of the upper right corner of the area\n"
    "point_3_x,int,0;10000,Point 3 X,Points,The x coordinate of the lower right corner of the area\n"
    "point_3_y,int,0;10000,Point 3 Y,Points,The y coordinate of the lower right corner of the area\n"
    "point_4_x,int,0;10000,Point 4 X,Points,The x coordinate of the lower left corner of the area\n"
    "point_4_y,int,0;10000,Point 4 Y,Points,The y coordinate of the lower left corner of the area\n"
    "perspective_compensation,bool,0:no;1:yes,Perspective Compensation,Options,Correct for perspective instead of mapping the area linearly\n"
    "transform_width,int,1;10000,Transform Width,Options,The width of the resulting image\n"
    "transform_height,int,1;10000,Transform Height,Options,The height of the resulting image\n"
    "sample_mode,list,0:Bilinear;1:Pixelated,Sample Mode,Options,How the source pixels are sampled\n";
// AFFINE_X1 through AFFINE_Y4 report the corners actually used, in the same order as the point
// inputs. AFFINE_X3 therefore pairs with point_3_x, the lower right corner.
constexpr const char* kOutputs =
    "AFFINE_X1,int,,Affine X1,Results,The x coordinate of the upper left corner used\n"
    "AFFINE_Y1,int,,Affine Y1,Results,The y coordinate of the upper left corner used\n"
    "AFFINE_X2,int,,Affine X2,Results,The x coordinate of the upper right corner used\n"
    "AFFINE_Y2,int,,Affine Y2,Results,The y coordinate of the upper right corner used\n"
    "AFFINE_X3,int,,Affine X3,Results,The x coordinate of the lower right corner used\n"
    "AFFINE_Y3,int,,Affine Y3,Results,The y coordinate of the lower right corner used\n"
    "AFFINE_X4,int,,Affine X4,Results,The x coordinate of the lower left corner used\n"
    "AFFINE_Y4,int,,Affine Y4,Results,The y coordinate of the lower left corner used\n";
}  // namespace

// extern lets other files see this definition. "Transforms" places it with every geometry module
// shown here except Resize_Canvas, which is filed under "Display".
extern const ModuleDefinition AffineCoreDefinition = {
    "AffineCore", "Transforms",
    "Maps a four-point area of the image onto a rectangular image.",
    "Affine.php", kInputs, kOutputs, &createModule<AffineCore>};

}  // namespace oc::modules
