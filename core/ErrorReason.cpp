/*
 * Builds the Japanese text for a platform error. ErrorReason first asks WineTrouble, whose answer
 * stands alone; otherwise it joins WhatFailed's sentence, chosen by the action, to Why's, chosen
 * by the code, and puts the error's detail last. Nothing is kept between calls.
 */
#include "core/ErrorReason.h"

#include <optional>

#include "core/Messages.h"

using platform::Action;
using platform::ErrorCode;

// The path is put in as it stands; for CreateTemporary and CreateFolder it is worded as a
// folder's.
static std::string WhatFailed(Action action, const std::string& path)
{
    switch (action) {
    case Action::Open:
        return path + " を開けませんでした。";
    case Action::Read:
        return path + " を読み込めませんでした。";
    case Action::Write:
        return path + " に書き込めませんでした。";
    case Action::CreateTemporary:
        return "フォルダ " + path + " に作業用のファイルを作れませんでした。";
    case Action::CreateFolder:
        return "フォルダ " + path + " を作れませんでした。";
    case Action::Remove:
        return path + " を削除できませんでした。";
    case Action::Replace:
        return path + " を置き換えられませんでした。";
    case Action::Flush:
        return path + " をディスクに書き込めませんでした。";
    case Action::SetTime:
        return path + " の更新日時を設定できませんでした。";
    case Action::Copy:
        return path + " にコピーできませんでした。";
    case Action::Start:
        return path + " を起動できませんでした。";
    case Action::Run:
        return path + " を実行できませんでした。";
    }
    // Reached only by a value that no case names; without a default the compiler can warn of an
    // action left out.
    return path + " を扱えませんでした。";
}

static std::string Why(const platform::Error& error)
{
    switch (error.code) {
    case ErrorCode::DiskFull:
        return "ディスクの空きが足りません。";
    case ErrorCode::AccessDenied:
        return "アクセスが許可されていません。";
    case ErrorCode::NotFound:
        return "ファイルまたはフォルダが見つかりません。";
    case ErrorCode::NameTooLong:
        return "ファイル名またはパスが長すぎます。";
    case ErrorCode::InUse:
        return "ほかのプログラムが使用中です。";
    case ErrorCode::ReadOnlyFileSystem:
        return "読み取り専用のディスクです。";
    case ErrorCode::IsFolder:
        return "ファイルではなくフォルダです。";
    case ErrorCode::NotAFolder:
        return "フォルダのあるべき場所にファイルがあります。";
    case ErrorCode::NotAProgram:
        return "実行できるプログラムではありません。";
    case ErrorCode::SameFile:
        return "コピー元と同じファイルです。";
    case ErrorCode::NotAFile:
        return "通常のファイルではありません。";
    case ErrorCode::IsLink:
        return "シンボリックリンクです。";
    case ErrorCode::BadFormat:
        return "形式が正しくないか、途中で切れています。";
    case ErrorCode::TooLarge:
        return "ファイルが大きすぎます。";
    case ErrorCode::TimedOut:
        return "時間内に終わらなかったため中止しました。";
    // Here systemCode is worded as the command's exit code, not as a system error number: 2 gives
    // 終了コード 2.
    case ErrorCode::CommandFailed:
        return "エラーで終了しました（終了コード " + std::to_string(error.systemCode) + "）。";
    // WineTrouble has answered the four Wine codes before ErrorReason calls Why, so of these only
    // Other comes here from it.
    case ErrorCode::NoWine:
    case ErrorCode::No32BitWine:
    case ErrorCode::WineFailed:
    case ErrorCode::NoProton:
    case ErrorCode::Other:
        break;
    }
    return "システムのエラーです（エラー番号 " + std::to_string(error.systemCode) + "）。";
}

// Wine's failures say what the user can do about them rather than which file failed.
static std::optional<std::string> WineTrouble(const platform::Error& error)
{
    switch (error.code) {
    case ErrorCode::NoWine:
        return messages::NoWine;
    case ErrorCode::No32BitWine:
        return messages::No32BitWine;
    case ErrorCode::WineFailed:
        return messages::WineFailed;
    case ErrorCode::NoProton:
        return messages::NoProton(error.path);
    // None sends ErrorReason on to the general sentences. A new Wine code needs its case here, or
    // the user sees what Why makes of it.
    default:
        return std::nullopt;
    }
}

std::string ErrorReason(const platform::Error& error)
{
    // Has to come first: Why would give these codes nothing but an error number. The action and
    // detail are dropped here.
    if (auto trouble = WineTrouble(error))
        return *trouble;
    const std::string reason = WhatFailed(error.action, error.path) + Why(error);
    // Without a detail no line break is added, so the text does not end in an empty line.
    return error.detail.empty() ? reason : reason + "\n" + error.detail;
}
