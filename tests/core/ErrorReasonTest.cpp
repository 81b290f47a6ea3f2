#include "core/ErrorReason.h"

#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Messages.h"

using platform::Action;
using platform::ErrorCode;

namespace {

const std::string SlotSave = "/home/u/QuilPik/3/Vardsave.dat";

// A run of two or more ASCII letters outside the path: English.
bool HasEnglish(std::string text, const std::string& path)
{
    // Each pass removes one occurrence, until none is left. The path must not be empty, since an
    // empty one is found every time and the loop would not end.
    for (std::size_t at; (at = text.find(path)) != std::string::npos;)
        text.erase(at, path.size());
    return std::regex_search(text, std::regex("[A-Za-z]{2,}"));
}

platform::Error ErrorOf(Action action, ErrorCode code, long systemCode = 28)
{
    return platform::Error{action, SlotSave, code, systemCode, "Some English text from the system"};
}

// Each cause's name. With no default, a cause added to platform::ErrorCode and not here
// stops this file from compiling, so that none goes without its test.
#pragma GCC diagnostic error "-Wswitch"
const char* CauseName(ErrorCode code)
{
    switch (code) {
    case ErrorCode::DiskFull: return "DiskFull";
    case ErrorCode::AccessDenied: return "AccessDenied";
    case ErrorCode::NotFound: return "NotFound";
    case ErrorCode::NameTooLong: return "NameTooLong";
    case ErrorCode::InUse: return "InUse";
    case ErrorCode::ReadOnlyFileSystem: return "ReadOnlyFileSystem";
    case ErrorCode::IsFolder: return "IsFolder";
    case ErrorCode::NotAFolder: return "NotAFolder";
    case ErrorCode::NotAProgram: return "NotAProgram";
    case ErrorCode::SameFile: return "SameFile";
    case ErrorCode::NotAFile: return "NotAFile";
    case ErrorCode::IsLink: return "IsLink";
    case ErrorCode::BadFormat: return "BadFormat";
    case ErrorCode::TooLarge: return "TooLarge";
    case ErrorCode::NoWine: return "NoWine";
    case ErrorCode::No32BitWine: return "No32BitWine";
    case ErrorCode::WineFailed: return "WineFailed";
    case ErrorCode::NoProton: return "NoProton";
    case ErrorCode::TimedOut: return "TimedOut";
    case ErrorCode::CommandFailed: return "CommandFailed";
    case ErrorCode::Other: return "Other";
    }
    return nullptr;
}

// The same for what was being done.
const char* ActionName(Action action)
{
    switch (action) {
    case Action::Open: return "Open";
    case Action::Read: return "Read";
    case Action::Write: return "Write";
    case Action::CreateTemporary: return "CreateTemporary";
    case Action::CreateFolder: return "CreateFolder";
    case Action::Remove: return "Remove";
    case Action::Replace: return "Replace";
    case Action::Flush: return "Flush";
    case Action::SetTime: return "SetTime";
    case Action::Copy: return "Copy";
    case Action::Start: return "Start";
    case Action::Run: return "Run";
    }
    return nullptr;
}

// Every enumerator, from the first: they are numbered from 0 without gaps, so the first
// number without a name is past the last.
template <class Enum>
std::vector<Enum> Every(const char* (*name)(Enum))
{
    std::vector<Enum> every;
    for (int value = 0; name(static_cast<Enum>(value)); ++value)
        every.push_back(static_cast<Enum>(value));
    return every;
}

const std::vector<ErrorCode> Causes = Every(CauseName);
const std::vector<Action> Actions = Every(ActionName);

// Wine's failures to start the game say what to do in a text of their own
// (WinesFailuresSayWhatToDo below); every other cause follows what failed, and where.
std::vector<ErrorCode> CausesOfAFailedStep()
{
    std::vector<ErrorCode> causes;
    for (const ErrorCode cause : Causes) {
        if (cause != ErrorCode::NoWine && cause != ErrorCode::No32BitWine && cause != ErrorCode::WineFailed &&
            cause != ErrorCode::NoProton)
            causes.push_back(cause);
    }
    return causes;
}

class EachCause : public ::testing::TestWithParam<ErrorCode> {};

INSTANTIATE_TEST_SUITE_P(Causes, EachCause, ::testing::ValuesIn(CausesOfAFailedStep()),
                         [](const auto& info) { return std::string(CauseName(info.param)); });

TEST_P(EachCause, IsJapaneseAndNamesThePath)
{
    const std::string reason = ErrorReason(ErrorOf(Action::Write, GetParam()));
    EXPECT_TRUE(reason.starts_with(SlotSave + " に書き込めませんでした。")) << reason;
    EXPECT_GT(reason.size(), (SlotSave + " に書き込めませんでした。").size()) << reason;
    EXPECT_TRUE(reason.ends_with("。")) << reason;
    EXPECT_FALSE(HasEnglish(reason, SlotSave)) << reason;
    EXPECT_EQ(reason.find("English"), std::string::npos) << reason;
}

}  // namespace

TEST(ErrorReason, EachCauseSaysSomethingOfItsOwn)
{
    std::set<std::string> reasons;
    for (const ErrorCode cause : Causes)
        reasons.insert(ErrorReason(ErrorOf(Action::Write, cause)));
    EXPECT_EQ(reasons.size(), Causes.size());
}

TEST(ErrorReason, EachActionSaysSomethingOfItsOwnAndNamesThePath)
{
    std::set<std::string> reasons;
    for (const Action action : Actions) {
        const std::string reason = ErrorReason(ErrorOf(action, ErrorCode::DiskFull));
        EXPECT_NE(reason.find(SlotSave + " "), std::string::npos) << reason;
        EXPECT_TRUE(reason.ends_with("ディスクの空きが足りません。")) << reason;
        EXPECT_FALSE(HasEnglish(reason, SlotSave)) << reason;
        reasons.insert(reason);
    }
    EXPECT_EQ(reasons.size(), Actions.size());
}

TEST(ErrorReason, AnUnknownCauseNamesTheSystemsNumberNotItsText)
{
    EXPECT_EQ(ErrorReason(ErrorOf(Action::Write, ErrorCode::Other, 5)),
              SlotSave + " に書き込めませんでした。システムのエラーです（エラー番号 5）。");
    EXPECT_NE(ErrorReason(ErrorOf(Action::Start, ErrorCode::Other, 24)).find("（エラー番号 24）"), std::string::npos);
}

TEST(ErrorReason, TheExampleOfAFullDisk)
{
    EXPECT_EQ(ErrorReason(ErrorOf(Action::Write, ErrorCode::DiskFull)),
              "/home/u/QuilPik/3/Vardsave.dat に書き込めませんでした。ディスクの空きが足りません。");
}

// Wine's failures to start the game say what the user can do about them, in the words the
// launch shows, whatever file they name; a prefix without its Proton is named in the text.
TEST(ErrorReason, WinesFailuresSayWhatToDo)
{
    const std::string prefix = "/home/u/.local/share/Steam/steamapps/compatdata/2471100/pfx";
    const struct {
        ErrorCode code;
        std::string path;
        std::string reason;
    } cases[] = {
        {ErrorCode::NoWine, "wine", messages::NoWine},
        {ErrorCode::No32BitWine, SlotSave, messages::No32BitWine},
        {ErrorCode::WineFailed, SlotSave, messages::WineFailed},
        {ErrorCode::NoProton, prefix, messages::NoProton(prefix)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorReason(platform::FoundError(Action::Start, c.path, c.code)), c.reason);
}

TEST(ErrorReason, AnotherProgramsOwnMessageStandsBelowTheReasonAsItIs)
{
    platform::Error failed = ErrorOf(Action::Run, ErrorCode::CommandFailed, 7);
    failed.path = "rclone";
    failed.detail = "Failed to copy: couldn't connect";
    EXPECT_EQ(ErrorReason(failed),
              "rclone を実行できませんでした。エラーで終了しました（終了コード 7）。\nFailed to copy: couldn't connect");
}
