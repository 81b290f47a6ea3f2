#include "core/ErrorReason.h"

#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

using platform::Action;
using platform::ErrorCode;

namespace {

const std::string SlotSave = "/home/u/QuilPik/3/Vardsave.dat";

// A run of two or more ASCII letters outside the path: English.
bool HasEnglish(std::string text, const std::string& path)
{
    for (std::size_t at; (at = text.find(path)) != std::string::npos;)
        text.erase(at, path.size());
    return std::regex_search(text, std::regex("[A-Za-z]{2,}"));
}

platform::Error ErrorOf(Action action, ErrorCode code, long systemCode = 28)
{
    return platform::Error{action, SlotSave, code, systemCode, "Some English text from the system"};
}

struct CauseCase {
    ErrorCode code;
    const char* name;
};

const CauseCase Causes[] = {
    {ErrorCode::DiskFull, "DiskFull"},
    {ErrorCode::AccessDenied, "AccessDenied"},
    {ErrorCode::NotFound, "NotFound"},
    {ErrorCode::NameTooLong, "NameTooLong"},
    {ErrorCode::InUse, "InUse"},
    {ErrorCode::ReadOnlyFileSystem, "ReadOnlyFileSystem"},
    {ErrorCode::IsFolder, "IsFolder"},
    {ErrorCode::NotAFolder, "NotAFolder"},
    {ErrorCode::NotAProgram, "NotAProgram"},
    {ErrorCode::TimedOut, "TimedOut"},
    {ErrorCode::CommandFailed, "CommandFailed"},
    {ErrorCode::Other, "Other"},
};

const Action Actions[] = {Action::Open,   Action::Read,    Action::Write, Action::CreateTemporary,
                          Action::CreateFolder, Action::Remove, Action::Replace, Action::Flush,
                          Action::SetTime, Action::Copy,   Action::Start, Action::Run};

class EachCause : public ::testing::TestWithParam<CauseCase> {};

INSTANTIATE_TEST_SUITE_P(Causes, EachCause, ::testing::ValuesIn(Causes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(EachCause, IsJapaneseAndNamesThePath)
{
    const std::string reason = ErrorReason(ErrorOf(Action::Write, GetParam().code));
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
    for (const CauseCase& cause : Causes)
        reasons.insert(ErrorReason(ErrorOf(Action::Write, cause.code)));
    EXPECT_EQ(reasons.size(), std::size(Causes));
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
    EXPECT_EQ(reasons.size(), std::size(Actions));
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

TEST(ErrorReason, AnotherProgramsOwnMessageStandsBelowTheReasonAsItIs)
{
    platform::Error failed = ErrorOf(Action::Run, ErrorCode::CommandFailed, 7);
    failed.path = "rclone";
    failed.detail = "Failed to copy: couldn't connect";
    EXPECT_EQ(ErrorReason(failed),
              "rclone を実行できませんでした。エラーで終了しました（終了コード 7）。\nFailed to copy: couldn't connect");
}
