// Path_Planning: plans the shortest path between two points over a map of free and blocked pixels.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds no members to ModuleCore, so none of the points or options below is declared by the class
// itself.
class PathPlanningCore final : public virtual ModuleCore {};

namespace {
// The four coordinates leave the range field empty, so the table sets no bounds for them;
// clearance is 0 to 500 pixels, and diagonal and display are bools with 0 and 1 choices.
constexpr const char* kInputs =
    "start_x,int,,Start X,Points,The x coordinate of the start\n"
    "start_y,int,,Start Y,Points,The y coordinate of the start\n"
    "goal_x,int,,Goal X,Points,The x coordinate of the goal\n"
    "goal_y,int,,Goal Y,Points,The y coordinate of the goal\n"
    "clearance,int,0;500,Clearance,Options,The distance in pixels the path keeps from blocked pixels\n"
    "diagonal,bool,0:No;1:Yes,Diagonal Moves,Options,Whether the path may move diagonally\n"
    "display,bool,0:Off;1:On,Display,Display,Whether the results are drawn into the image\n";
// PATH is an int_array of x and y pairs, so it holds two ints per point; PATH_LENGTH is a float in
// pixels.
constexpr const char* kOutputs =
    "PATH_FOUND,bool,,Path Found,Results,Whether a path was found\n"
    "PATH_LENGTH,float,,Path Length,Results,The length of the path in pixels\n"
    "PATH,int_array,,Path,Coordinates,The points of the path as x and y pairs\n";
}  // namespace

// Files the core in the Other group and names its .php page; createModule<PathPlanningCore> builds
// it.
extern const ModuleDefinition PathPlanningCoreDefinition = {
    "PathPlanningCore", "Other",
    "Plans the shortest path between two points over a map of free and blocked pixels.",
    "Path_Planning.php", kInputs, kOutputs, &createModule<PathPlanningCore>};

}  // namespace oc::modules
