/*
 * Parses KeyValues text into a tree of VdfNode by recursive descent, and looks up children in that
 * tree. ReadVdfFile loads a file and hands it to ParseVdf, which checks the size and runs
 * VdfParser over the text. Block pulls tokens from Next and calls itself for a nested block, all
 * of them sharing the one position at_. Damage at any depth fails the whole parse, so a caller
 * gets a complete tree or none.
 */
#include "platform/wine/Vdf.h"

#include "platform/Files.h"
#include "platform/common/NameCase.h"
#include "platform/common/Utf8Paths.h"

namespace platform {

namespace {

class VdfParser {
public:
    explicit VdfParser(std::string_view text) : text_(text) {}

    // The keys up to the end of the text (depth 0) or up to the closing brace of a block.
    bool Block(VdfNode& into, int depth)
    {
        // Bounds the recursion and with it the stack: the root is depth 0, so 64 nested blocks
        // pass and the 65th fails.
        if (depth > VdfMaxDepth)
            return false;
        for (;;) {
            const Token key = Next();
            // The end of the text is right only outside all blocks, and a closing brace only
            // inside one.
            if (key.kind == Token::End)
                return depth == 0;
            if (key.kind == Token::Close)
                return depth > 0;
            if (key.kind != Token::Text)
                return false;
            VdfNode node;
            node.key = key.text;
            const Token value = Next();
            if (value.kind == Token::Open) {
                node.block = true;
                // The inner call consumes the closing brace, so the loop goes on with the key
                // after it.
                if (!Block(node, depth + 1))
                    return false;
            } else if (value.kind == Token::Text) {
                node.value = value.text;
            } else {
                return false;
            }
            SkipConditional();
            into.children.push_back(std::move(node));
        }
    }

private:
    struct Token {
        enum Kind { Text, Open, Close, Conditional, End, Damaged } kind;
        std::string text;
    };

    void SkipSpaceAndComments()
    {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
                ++at_;
            } else if (text_.substr(at_, 2) == "//") {
                // A comment on a last line without a line end runs to the end of the text.
                const auto end = text_.find('\n', at_);
                at_ = end == std::string_view::npos ? text_.size() : end + 1;
            } else {
                return;
            }
        }
    }

    Token Quoted()
    {
        std::string text;
        for (++at_; at_ < text_.size(); ++at_) {
            const char c = text_[at_];
            if (c == '"') {
                ++at_;
                return {Token::Text, std::move(text)};
            }
            if (c == '\\' && at_ + 1 < text_.size()) {
                const char next = text_[at_ + 1];
                const char* escaped = next == '\\' ? "\\" : next == '"' ? "\"" : next == 'n' ? "\n" : next == 't' ? "\t" : nullptr;
                if (escaped) {
                    text += escaped;
                    ++at_;
                    continue;
                }
            }
            text += c;
        }
        // Not End, which Block would accept at depth 0 as a proper finish.
        return {Token::Damaged, {}};
    }

    Token Next()
    {
        SkipSpaceAndComments();
        if (at_ >= text_.size())
            return {Token::End, {}};
        const char c = text_[at_];
        if (c == '{' || c == '}') {
            ++at_;
            return {c == '{' ? Token::Open : Token::Close, {}};
        }
        if (c == '"')
            return Quoted();
        // The first character is no space, brace, quote or comment start, since those were dealt
        // with above. A bare token therefore has at least one character, and each call moves on.
        const std::size_t start = at_;
        while (at_ < text_.size()) {
            const char d = text_[at_];
            if (d == ' ' || d == '\t' || d == '\r' || d == '\n' || d == '\f' || d == '\v' || d == '{' || d == '}' ||
                d == '"' || text_.substr(at_, 2) == "//")
                break;
            ++at_;
        }
        const std::string_view bare = text_.substr(start, at_ - start);
        // Only bare text can be a conditional; a quoted "[x]" comes from Quoted and stays text.
        if (bare.starts_with('[') && bare.ends_with(']'))
            return {Token::Conditional, std::string(bare)};
        return {Token::Text, std::string(bare)};
    }

    void SkipConditional()
    {
        // One token of lookahead: anything but a conditional is put back, to be read again as the
        // next key or closing brace.
        const std::size_t before = at_;
        if (Next().kind != Token::Conditional)
            at_ = before;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

const VdfNode* VdfNode::Child(std::string_view name) const
{
    for (const VdfNode& child : children) {
        if (detail::EqualNoCase(child.key, name))
            return &child;
    }
    return nullptr;
}

// A string that is present but empty is returned as an empty string, not as nothing, so callers
// that need text check for that too.
std::optional<std::string> VdfNode::String(std::string_view name) const
{
    const VdfNode* child = Child(name);
    if (!child || child->block)
        return std::nullopt;
    return child->value;
}

std::optional<VdfNode> ParseVdf(std::string_view text)
{
    if (text.size() > VdfMaxSize)
        return std::nullopt;
    VdfNode root;
    root.block = true;
    if (!VdfParser(text).Block(root, 0))
        return std::nullopt;
    return root;
}

Result<VdfNode> ReadVdfFile(const std::string& path)
{
    const auto text = ReadWholeFile(path);
    if (!text)
        return text.error();
    auto file = ParseVdf(*text);
    if (!file)
        return FoundError(Action::Read, path, ErrorCode::BadFormat);
    return std::move(*file);
}

}  // namespace platform
