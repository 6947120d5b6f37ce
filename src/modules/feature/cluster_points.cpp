// Cluster_Points: groups nearby points into clusters and reports the center of each cluster.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Empty apart from the virtual ModuleCore base, so whatever ModuleCore supplies is all this module
// does.
class ClusterPointsCore final : public virtual ModuleCore {};

namespace {
// points names a variable whose int array is read as x and y pairs, so 10 ints stand for 5 points;
// bool rows write their captions as value:caption pairs.
constexpr const char* kInputs =
    "points,int_array,,Points,Options,The variable holding the points as x and y pairs\n"
    "max_distance,int,1;1000,Maximum Distance,Options,The largest distance between two neighboring points of one cluster\n"
    "min_points,int,1;1000,Minimum Points,Options,The smallest number of points that forms a cluster\n"
    "display,bool,0:Off;1:On,Display,Display,Whether the cluster centers are marked in the image\n";
// CLUSTERS and CLUSTER_SIZES are both described per cluster, the first with two ints each, so 3
// clusters give 6 and 3 entries.
constexpr const char* kOutputs =
    "CLUSTER_COUNT,int,,Cluster Count,Results,The number of clusters found\n"
    "CLUSTERS,int_array,,Clusters,Coordinates,The center of each cluster as x and y pairs\n"
    "CLUSTER_SIZES,int_array,,Cluster Sizes,Results,The number of points in each cluster\n";
}  // namespace

extern const ModuleDefinition ClusterPointsCoreDefinition = {
    "ClusterPointsCore", "Point Features",
    "Groups nearby points into clusters and reports the center of each cluster.",
    "Cluster_Points.php", kInputs, kOutputs, &createModule<ClusterPointsCore>};

}  // namespace oc::modules
