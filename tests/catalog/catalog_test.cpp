// The catalog table: its order, class numbers, class names, lookups and the status of its tips.
#include "catalog/catalog.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace oc {
namespace {

TEST(CatalogTable, ClassNumbersCountDistinctNamesInOrderOfFirstAppearance) {
    const auto rows = catalogRows();
    ASSERT_EQ(rows.size(), static_cast<size_t>(kCatalogRowCount));
    std::map<std::string, const CatalogRow*> first;
    for (const CatalogRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Class numbers start at 1: after the first new name is inserted the map holds one entry.
        // A repeated name must reuse the first row's number, definition and built flag. The map
        // compares names with case.
        const auto [earlier, isNew] = first.emplace(row.name, &row);
        if (isNew) {
            EXPECT_EQ(row.classNumber, static_cast<int>(first.size()));
        } else {
            EXPECT_EQ(row.classNumber, earlier->second->classNumber);
            EXPECT_EQ(row.definition, earlier->second->definition);
            EXPECT_EQ(row.built, earlier->second->built);
        }
    }
    EXPECT_EQ(first.size(), static_cast<size_t>(kCatalogClassCount));
}

TEST(CatalogTable, EveryClassHasItsOwnCompleteDefinition) {
    // Each class must have a distinct definition object and a distinct className, with no null
    // text fields and no null create function.
    std::set<const ModuleDefinition*> definitions;
    std::set<std::string> classNames;
    for (const CatalogRow& row : catalogRows()) {
        SCOPED_TRACE(row.name);
        const ModuleDefinition& d = *row.definition;
        for (const char* text : {d.className, d.category, d.tip, d.page, d.inputs, d.outputs}) EXPECT_NE(text, nullptr);
        EXPECT_NE(d.create, nullptr);
        definitions.insert(row.definition);
        classNames.insert(d.className);
    }
    EXPECT_EQ(definitions.size(), static_cast<size_t>(kCatalogClassCount));
    EXPECT_EQ(classNames.size(), static_cast<size_t>(kCatalogClassCount));
}

// The catalog name without '_' and with "Core" appended, apart from these names.
TEST(CatalogTable, ClassNamesFollowTheNamingRule) {
    // Rows whose className does not follow the rule, mapped to the className they have.
    const std::map<std::string, std::string> exceptions = {
        {"3D_Viewer", "ThreeDViewerCore"},
        {"Background_Removal", "BackgroundCore"},
        {"Bayer_Filter", "BayerCore"},
        {"Center_of_Gravity", "COGCore"},
        {"Close", "CloseMorphCore"},
        {"CMYK_Channel", "CMYKCore"},
        {"Code_Laboratories_Eye", "CLEyeCore"},
        {"Color_Statistics", "ColorStatsCore"},
        {"Convolution_Filter", "ConvolutionCore"},
        {"DiagonalFill", "DiagCore"},
        {"Exit", "ExitStatementCore"},
        {"Exponential", "ExpHistCore"},
        {"Frei_Chen_Edge", "FreiChenCore"},
        {"Gaussian_Blur", "GaussianCore"},
        {"Geometric_Statistics", "GeometryCore"},
        {"Harris_Corners", "HarrisCore"},
        {"HLS_Channel", "HLSCore"},
        {"HSV_Channel", "HSVCore"},
        {"Lab_Channel", "LabCore"},
        {"XYZ_Channel", "XYZCore"},
        {"YCbCr_Channel", "YCbCrCore"},
        {"YIQ_Channel", "YIQCore"},
        {"YUV_Channel", "YUVCore"},
        {"Image_Match", "ImageMatchingCore"},
        {"Kirsch_Edge", "KirschCore"},
        {"Robinson_Edge", "RobinsonCore"},
        {"Levels", "HistogramLevelsCore"},
        {"Load_Image", "LoadCore"},
        {"Logarithmic", "LogHistCore"},
        {"Midpoint", "MidCore"},
        {"Moment_Statistics", "MomentsCore"},
        {"Moravec_Points", "MoravecCore"},
        {"Non_Maxima_Supression", "NonMaximaCore"},
        {"Normalize_Color", "ColorNormalizeCore"},
        {"Open", "OpenMorphCore"},
        {"Pipe_Program", "PipeCore"},
        {"Radial_Distortion", "RadialCore"},
        {"Raise_Power", "RaiseHistCore"},
        {"Resize_Canvas", "CanvasCore"},
        {"State_Machine", "FSMCore"},
        {"Voronoi_Diagram", "VoronoiCore"},
        {"Watershed", "WaterShedCore"},
    };
    for (const CatalogRow& row : catalogRows()) {
        std::string expected;
        if (const auto exception = exceptions.find(row.name); exception != exceptions.end()) {
            expected = exception->second;
        } else {
            // For example, "Blob_Filter" gives "BlobFilterCore".
            for (const char* c = row.name; *c; ++c) {
                if (*c != '_') expected += *c;
            }
            expected += "Core";
        }
        EXPECT_EQ(row.definition->className, expected) << row.name;
    }
}

TEST(CatalogLookup, FindsTheFirstRowThatMatchesWithoutRegardToCase) {
    const auto rows = catalogRows();
    // Indexes are positions in catalogRows(). Matching must be whole-name: a prefix, an added
    // underscore or leading or trailing spaces fail. Empty and null names find nothing, and so do
    // else and end_if.
    const struct {
        const char* name;
        int index;  // -1: no row
    } cases[] = {
        {"Threshold", 202},   {"THRESHOLD", 202}, {"threshold", 202},   {"BottomHat", 30},  {"bottomhat", 30},
        {"Image_Match", 109}, {"Open", 144},      {"Blob_Colorize", 3}, {"3d_VIEWER", 15},  {"Auto_Correlation", 242},
        {"Thresh", -1},       {"Threshold ", -1}, {" Threshold", -1},   {"Threshold_", -1}, {"", -1},
        {nullptr, -1},        {"else", -1},       {"end_if", -1},
    };
    for (const auto& c : cases) {
        const char* shown = c.name ? c.name : "(null)";
        const CatalogRow* row = findCatalogRow(c.name);
        if (c.index < 0) {
            EXPECT_EQ(row, nullptr) << shown;
        } else {
            EXPECT_EQ(row, &rows[c.index]) << shown;
        }
    }
    EXPECT_STREQ(rows[202].name, "Threshold");
}

TEST(CatalogLookup, ComparesNamesWithoutRegardToCaseOnly) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"Blob_Filter", "BLOB_FILTER", true},
        {"a", "A", true},
        {"", "", true},
        {"Blob", "Blob_Filter", false},
        {"Blob_Filter", "Blob", false},
        {"Blob_Filter", "Blob-Filter", false},
        {"x", nullptr, false},
        {nullptr, nullptr, false},
        {"@", "`", false},
        {"[", "{", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sameModuleName(c.a, c.b), c.same) << (c.a ? c.a : "(null)") << " / " << (c.b ? c.b : "(null)");
    }
}

TEST(CatalogTips, ModulesNotBuiltSayHowTheyBehaveBeforeTheirOwnTip) {
    for (const CatalogRow& row : catalogRows()) {
        SCOPED_TRACE(row.name);
        // Built rows return the definition's own tip pointer. Other rows get kNotBuiltTipPrefix
        // followed by that tip, and a second call must return the same pointer, so the text is
        // composed only once.
        const char* tip = catalogTip(row);
        if (row.built) {
            EXPECT_EQ(tip, row.definition->tip);
        } else {
            EXPECT_EQ(std::string(tip), std::string(kNotBuiltTipPrefix) + row.definition->tip);
        }
        EXPECT_EQ(catalogTip(row), tip) << "the text is composed once";
    }
}

}  // namespace
}  // namespace oc
