// Steam's KeyValues text as Steam writes it and as hands edit it, and damaged.
#include "platform/wine/Vdf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::ParseVdf;
using platform::VdfNode;

TEST(Vdf, ReadsSteamsLibraryFoldersFile)
{
    // The key "0" is a block, "label" is an empty string and the second folder has no label. The
    // checks below tell these apart: an empty value reads as "", while a block or an absent key
    // reads as nullopt.
    const auto file = ParseVdf("\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/home/mai/.local/share/Steam\"\n"
                               "\t\t\"label\"\t\t\"\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"228980\"\t\t\"354713\"\n\t\t}\n\t}\n"
                               "\t\"1\"\n\t{\n\t\t\"path\"\t\t\"/mnt/games/Steam Library\"\n\t}\n}\n");
    ASSERT_TRUE(file);
    const VdfNode* folders = file->Child("LibraryFolders");  // any case
    ASSERT_TRUE(folders);
    // An ASSERT, because the checks below index children[0] and children[1].
    ASSERT_EQ(folders->children.size(), 2u);
    EXPECT_EQ(folders->children[0].key, "0");
    EXPECT_EQ(folders->children[0].String("path"), "/home/mai/.local/share/Steam");
    EXPECT_EQ(folders->children[0].String("label"), "");
    EXPECT_EQ(folders->children[0].String("apps"), std::nullopt);  // a block, not a string
    EXPECT_EQ(folders->children[0].Child("apps")->String("228980"), "354713");
    EXPECT_EQ(folders->children[1].String("path"), "/mnt/games/Steam Library");
    EXPECT_EQ(folders->children[1].String("label"), std::nullopt);
}

TEST(Vdf, ReadsEveryTokenForm)
{
    struct Case {
        const char* what;
        const char* text;
        const char* key;
        const char* value;
    };
    // In the escapes row the C++ literal is escaped once more: the parser is given C:\\Games
    // \"Quil\"\n\t with its backslashes and must return C:\Games "Quil", a line feed and a tab.
    // The next row's \q is no known escape, so its backslash stays in the value.
    const Case cases[] = {
        {"quoted", "\"a\" \"b c\"", "a", "b c"},
        {"bare", "key value", "key", "value"},
        {"bare next to quotes and braces", "\"k\"v", "k", "v"},
        {"escapes", "\"k\" \"C:\\\\Games \\\"Quil\\\"\\n\\t\"", "k", "C:\\Games \"Quil\"\n\t"},
        {"an unknown escape kept", "\"k\" \"a\\qb\"", "k", "a\\qb"},
        {"comment lines and ends", "// head\n\"k\" // its value follows\n\"v\" // end", "k", "v"},
        {"a conditional after the value", "\"k\" \"v\" [$LINUX]\n\"other\" \"x\"", "k", "v"},
        {"UTF-8 and CRLF", "\"名前\"\r\n\"ヴァルド\"\r\n", "名前", "ヴァルド"},
        {"a string over lines", "\"k\" \"line 1\nline 2\"", "k", "line 1\nline 2"},
        {"the key repeated: the first counts", "k first k second", "k", "first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = ParseVdf(c.text);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->String(c.key), c.value);
    }
    // The loop looks up only "k", which would pass even if the conditional swallowed the rest. Two
    // children show that [$LINUX] neither became a node nor took "other" as its value.
    const auto conditional = ParseVdf("\"k\" \"v\" [$LINUX]\n\"other\" \"x\"");
    ASSERT_TRUE(conditional);
    EXPECT_EQ(conditional->children.size(), 2u);
    EXPECT_EQ(conditional->String("other"), "x");
    // Text without any pair is a valid, empty document, unlike the damaged texts of the next test.
    EXPECT_TRUE(ParseVdf(""));
    EXPECT_TRUE(ParseVdf("// nothing but a comment"));
}

TEST(Vdf, DamagedTextIsRefused)
{
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"a string left open", "\"libraryfolders\" { \"0\" { \"path\" \"/home"},
        {"a block left open", "\"libraryfolders\" { \"0\" { \"path\" \"/home\" }"},
        {"a stray closing brace", "\"a\" \"b\" }"},
        {"a key without a value", "\"a\" \"b\" \"c\""},
        {"a block without a key", "{ \"a\" \"b\" }"},
        {"a conditional for a key", "[$WIN32] \"a\""},
        {"a value cut by a brace", "\"a\" }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ParseVdf(c.text));
    }
}

TEST(Vdf, NestingIsBoundedAndTheBoundIsReadable)
{
    // nested(2) gives "k {k {leaf value}}", so the leaf lies below exactly depth blocks.
    const auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "k {";
        text += "leaf value";
        text += std::string(depth, '}');
        return text;
    };
    const auto deepest = ParseVdf(nested(platform::VdfMaxDepth));
    ASSERT_TRUE(deepest);
    // Points into the tree that deepest owns, so deepest has to outlive the walk.
    const VdfNode* node = &*deepest;
    for (int i = 0; i < platform::VdfMaxDepth; ++i) {
        node = node->Child("k");
        ASSERT_TRUE(node);
    }
    EXPECT_EQ(node->String("leaf"), "value");
    // One level past the accepted depth is refused, which pins the bound exactly.
    EXPECT_FALSE(ParseVdf(nested(platform::VdfMaxDepth + 1)));
    EXPECT_FALSE(ParseVdf(nested(100000)));  // no deeper recursion for a deeper file
}

}  // namespace
