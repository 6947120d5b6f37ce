/*
 * Tests TagTree, which turns an XML-like text into nested Hashtables. Elements with children
 * become child tables and the others become texts. Repeated tag names get ":n" suffixes, and
 * keysInOrder returns document order. It also tests loadProgram, which builds modules from such a
 * file and can apply their settings as parameters, and the check on a program's release version.
 */
#include "vars/tag_tree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "api/program.h"
#include "core/module_registry.h"

namespace oc {
namespace {

// Gives a marker string instead of reading a non-text value as characters.
std::string textAt(Hashtable& table, const char* key) {
    const EntryView entry = table.lookup(key);
    if (entry.kind != ValueKind::Text) return "<not a text>";
    return reinterpret_cast<const char*>(entry.value);
}

// Falls back to one shared empty table when the key holds no table, so the failure is recorded but
// the test can continue.
Hashtable& tableAt(Hashtable& table, const char* key) {
    Hashtable* child = TagTree::tableOf(table.lookup(key));
    EXPECT_NE(child, nullptr) << key;
    static Hashtable empty;
    return child != nullptr ? *child : empty;
}

std::string repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// The declaration and the comment are skipped. Duplicates are numbered by their position among
// siblings of the same name, ignoring case. The fourth child <B> is the third b, so it is stored
// as "B:3" and found as "b:3". <c/> and <empty></empty> give empty texts.
TEST(TagTreeTest, ElementsBecomeTextsAndTablesInDocumentOrderWithNumberedDuplicates) {
    TagTree tree;
    tree.parse("<?xml version=\"1.0\"?>\n<!-- saved -->\n<zeta><b>x</b><b>y</b><c/><B>z</B></zeta>\n"
               "<alpha>1</alpha><zeta>w</zeta><empty></empty>");
    Hashtable& document = tree.root();
    EXPECT_EQ(tree.keysInOrder(document), (std::vector<std::string>{"zeta", "alpha", "zeta:2", "empty"}));
    Hashtable& zeta = tableAt(document, "zeta");
    EXPECT_EQ(tree.keysInOrder(zeta), (std::vector<std::string>{"b", "b:2", "c", "B:3"}));
    EXPECT_EQ(textAt(zeta, "b"), "x");
    EXPECT_EQ(textAt(zeta, "b:2"), "y");
    EXPECT_EQ(textAt(zeta, "c"), "");
    EXPECT_EQ(textAt(zeta, "b:3"), "z");
    EXPECT_EQ(textAt(document, "alpha"), "1");
    EXPECT_EQ(textAt(document, "zeta:2"), "w");
    EXPECT_EQ(textAt(document, "empty"), "");
}

// Leading blanks and attributes are dropped and inner spaces become underscores. Sample_Edge
// becomes Edge_Probe and Keyboard becomes Keyboard_Read. "<br />" yields "br".
TEST(TagTreeTest, TagsAreNormalisedAndOldModuleNamesRewritten) {
    TagTree tree;
    tree.parse("<  Threshold kind=\"x\">5</Threshold><Sample_Edge><a>1</a></Sample_Edge>"
               "<Gaussian Blur>2</Gaussian Blur><Keyboard/><br />");
    EXPECT_EQ(tree.keysInOrder(tree.root()),
              (std::vector<std::string>{"Threshold", "Edge_Probe", "Gaussian_Blur", "Keyboard_Read", "br"}));
    EXPECT_EQ(textAt(tree.root(), "Threshold"), "5");
    EXPECT_EQ(textAt(tableAt(tree.root(), "Edge_Probe"), "a"), "1");
    EXPECT_EQ(textAt(tree.root(), "Gaussian_Blur"), "2");
    EXPECT_TRUE(tree.errors().empty());
}

// Each entity is decoded once, so "&amp;lt;" becomes "&lt;". &apos;, unknown entities, a lone &
// and an unterminated &amp stay as written.
TEST(TagTreeTest, EntitiesAreDecodedOnceAndOthersKept) {
    struct Case {
        const char* encoded;
        const char* decoded;
    };
    for (const Case& c : {Case{"a &lt; b &amp;&amp; c &gt; d", "a < b && c > d"},
                          Case{"&quot;q&quot;", "\"q\""},
                          Case{"&amp;lt; &apos; &unknown; & &amp", "&lt; &apos; &unknown; & &amp"}}) {
        TagTree tree;
        tree.parse((std::string("<t>") + c.encoded + "</t>").c_str());
        EXPECT_EQ(textAt(tree.root(), "t"), c.decoded) << c.encoded;
    }
}

// A mismatched closing tag adds one error and drops that element, while its parent and later
// siblings still parse. Passing false leaves the error list empty.
TEST(TagTreeTest, MismatchedClosingTagDropsTheElementAndParsingGoesOn) {
    TagTree tree;
    tree.parse("<a><b>x</c><d>y</d></a><e>z</e>");
    ASSERT_EQ(tree.errors(), (std::vector<std::string>{"Error: Invalid Tagset <b> ... </c>"}));
    Hashtable& a = tableAt(tree.root(), "a");
    EXPECT_EQ(tree.keysInOrder(a), (std::vector<std::string>{"d"}));
    EXPECT_EQ(textAt(a, "d"), "y");
    EXPECT_EQ(textAt(tree.root(), "e"), "z");

    TagTree quiet;
    quiet.parse("<a><b>x</c></a>", false);
    EXPECT_TRUE(quiet.errors().empty());
}

// Parsing stops at a stray closing tag or an unfinished element and keeps only what completed
// before it. Text with no tags gives nothing.
TEST(TagTreeTest, DocumentsThatEndEarlyOrStartClosedGiveWhatWasComplete) {
    struct Case {
        const char* text;
        std::vector<std::string> keys;
    };
    for (const Case& c : {Case{"</x><a>1</a>", {}},
                          Case{"<a>1</a></x><b>2</b>", {"a"}},
                          Case{"<a>1</a><b><c>2</c>", {"a"}},
                          Case{"<a>1</a><b", {"a"}},
                          Case{"", {}},
                          Case{"no tags at all", {}}}) {
        TagTree tree;
        tree.parse(c.text);
        EXPECT_EQ(tree.keysInOrder(tree.root()), c.keys) << c.text;
        EXPECT_EQ(tree.root().count(), c.keys.size()) << c.text;
    }
}

TEST(TagTreeTest, ContentTagAndDuplicateLimitsHold) {
    TagTree tree;
    // A closing tag is cut like any other, so only names shorter than the limit can close.
    const std::string longName(kTagNameLimit - 1, 'n');
    // The over-long pair fails to close. That accounts for the single error expected below and
    // leaves no value under the cut name.
    const std::string tooLong(kTagNameLimit + 40, 'o');
    // Builds 1005 m elements, the last one holding k = last, followed by 1100 t elements.
    const std::string text = "<big>" + std::string(70000, 'x') + "</big><" + longName + ">v</" + longName + ">" +
                             "<" + tooLong + ">v</" + tooLong + ">" +
                             repeat("<m><k>1</k></m>", 1004) + "<m><k>last</k></m>" + repeat("<t>1</t>", 1100);
    tree.parse(text.c_str());
    Hashtable& root = tree.root();
    // Element content is cut at kTagContentLimit characters.
    EXPECT_EQ(textAt(root, "big"), std::string(kTagContentLimit, 'x'));
    EXPECT_EQ(textAt(root, longName.c_str()), "v");
    EXPECT_EQ(root.lookup(tooLong.substr(0, kTagNameLimit).c_str()).kind, ValueKind::Deleted);
    EXPECT_EQ(tree.errors().size(), 1u);
    // Child tables stop at ":1000"; later duplicates replace it. Texts keep counting.
    EXPECT_NE(TagTree::tableOf(root.lookup("m:999")), nullptr);
    EXPECT_EQ(textAt(tableAt(root, "m:1000"), "k"), "last");
    EXPECT_EQ(root.lookup("m:1001").kind, ValueKind::Deleted);
    EXPECT_EQ(textAt(root, "t:1100"), "1");
    // After all the replacements, keysInOrder lists exactly the stored entries.
    EXPECT_EQ(tree.keysInOrder(root).size(), root.count());
}

// Nesting up to kTagDepthLimit parses. One level deeper, or 100000 levels, gives an empty root and
// a single error, without recursing.
TEST(TagTreeTest, NestingIsBoundedWithoutRecursion) {
    for (int depth : {kTagDepthLimit, kTagDepthLimit + 1, 100000}) {
        TagTree tree;
        const std::string text = repeat("<n>", depth) + "v" + repeat("</n>", depth);
        tree.parse(text.c_str());
        if (depth <= kTagDepthLimit) {
            ASSERT_TRUE(tree.errors().empty());
            Hashtable* table = &tree.root();
            // Walks down depth - 1 tables; the innermost n holds the text.
            for (int level = 1; level < depth; ++level) table = &tableAt(*table, "n");
            EXPECT_EQ(textAt(*table, "n"), "v");
        } else {
            EXPECT_EQ(tree.root().count(), 0u) << depth;
            EXPECT_EQ(tree.errors().size(), 1u) << depth;
        }
    }
}

// A second parse discards the first tree entirely.
TEST(TagTreeTest, ParsingAgainReplacesTheTree) {
    TagTree tree;
    tree.parse("<a><b>1</b></a>");
    tree.parse("<c>2</c>");
    EXPECT_EQ(tree.keysInOrder(tree.root()), (std::vector<std::string>{"c"}));
    EXPECT_EQ(tree.root().count(), 1u);
}

// Writes a per-process temporary program file. TearDown destroys all modules made by loading and
// deletes the file.
class ProgramLoadTest : public ::testing::Test {
protected:
    void TearDown() override {
        destroyAllModules();
        std::filesystem::remove(path_);
    }
    const char* write(const std::string& text) {
        std::ofstream(path_, std::ios::binary) << text;
        return path_.c_str();
    }
    std::string path_ = (std::filesystem::temp_directory_path() / ("oculane_program_" + std::to_string(::getpid()) + ".xml")).string();
};

// With settings applied, nested elements become slash-separated parameter paths and the module is
// marked changed. head makes no module, and "Threshold:2" makes a second Threshold. Reloading
// without applying does not set start to the file's value.
TEST_F(ProgramLoadTest, SettingsAreAppliedAsParametersWithNestedPaths) {
    const LoadedProgram program = loadProgram(
        write("<head><version>2.71.8</version></head>"
              "<Threshold><start>100</start><filters><tab:2><filter_id>21</filter_id></tab:2></filters></Threshold>"
              "<Threshold:2><end>200</end></Threshold:2><Set_Variable/>"),
        true);
    ASSERT_EQ(program.result, 1);
    ASSERT_EQ(program.modules.size(), 3u);
    EXPECT_STREQ(program.modules[0]->name, "Threshold");
    EXPECT_STREQ(program.modules[1]->name, "Threshold");
    EXPECT_STREQ(program.modules[2]->name, "Set_Variable");
    EXPECT_EQ(program.modules[0]->readText("start"), "100");
    EXPECT_EQ(program.modules[0]->readInt("filters/tab:2/filter_id"), 21);
    EXPECT_TRUE(program.modules[0]->changed);
    EXPECT_EQ(program.modules[1]->readText("end"), "200");
    EXPECT_EQ(registeredModuleCount(), 3);

    const LoadedProgram plain = loadProgram(path_.c_str(), false);
    ASSERT_EQ(plain.modules.size(), 3u);
    EXPECT_NE(plain.modules[0]->readText("start"), "100");
}

// "Thresold" names no known module, so loading returns -2 and keeps only the module made before
// it.
TEST_F(ProgramLoadTest, FailuresKeepTheModulesMadeBefore) {
    const LoadedProgram program = loadProgram(write("<Threshold/><Thresold/><Threshold/>"), true);
    EXPECT_EQ(program.result, -2);
    EXPECT_EQ(program.modules.size(), 1u);
    EXPECT_EQ(registeredModuleCount(), 1);
}

// Of the major-2 versions, 2.71.9 and 2.80.9 are refused, while 2.71.8 and 2.80.5 pass. Other
// majors, two-part or four-part versions, empty and non-numeric strings are all accepted.
TEST(ProgramVersionTest, LaterReleasesAreRefused) {
    struct Case {
        const char* version;
        bool accepted;
    };
    for (const Case& c : {Case{"2.71.8", true}, Case{"2.71.9", false}, Case{"2.80.9", false}, Case{"3.0.0", true},
                          Case{"2.80.5", true}, Case{"1.99.99", true}, Case{"2.72", true}, Case{"9.9.9.9", true},
                          Case{"", true}, Case{"x.y.z", true}}) {
        EXPECT_EQ(acceptsProgramVersion(c.version), c.accepted) << c.version;
    }
}

}  // namespace
}  // namespace oc
