/*
 * Builds the Japanese texts that the program shows in its windows or prints on the command line.
 * Fixed texts are constants; a text with a slot number, path or machine name is a function that
 * joins its arguments, unchecked, into a new string. Longer texts are made of shorter ones: Slot
 * writes the slot numbers, Machine quotes a machine's name, Usage opens the help, and WithReason
 * puts the reason below a failure. Nothing here keeps state, so the calls need no order.
 */
#pragma once

#include <string>

#include "core/SlotHistory.h"

// Every text that the program shows or stores, in one place.
namespace messages {

inline constexpr const char* GameNotInstalled = "Vardo Quilがインストールされていません。";
// Where the game's Wine prefix was looked for, below GameNotInstalled.
inline constexpr const char* PrefixKindDotWine = "~/.wine";
inline constexpr const char* PrefixKindSteam = "Steam（Proton）";
// The Japanese list comma: two kinds joined with it read "~/.wine、Steam（Proton）".
inline constexpr const char* PrefixKindsSeparator = "、";
// Takes the kinds as one finished string, so the joining is the caller's work.
[[nodiscard]] inline std::string PrefixPlacesLookedIn(const std::string& kinds) { return "探した場所: " + kinds; }
// The variable's name and its value both go in as they are: WINEPREFIX and /p give
// "環境変数WINEPREFIXのプレフィックス（/p）".
[[nodiscard]] inline std::string VariablePrefixLookedIn(const std::string& variable, const std::string& prefix)
{
    return "探した場所: 環境変数" + variable + "のプレフィックス（" + prefix + "）";
}
// The counter 個 suits every number, so one prefix and five need no separate texts.
[[nodiscard]] inline std::string PrefixesRead(int count) { return "読み込んだWineプレフィックス: " + std::to_string(count) + "個"; }
inline constexpr const char* VariableChoosesPrefix = "ゲームのあるプレフィックスを環境変数WINEPREFIXで指定することもできます。";
// The opposite advice to VariableChoosesPrefix: this one is for a user who has set WINEPREFIX, the
// other for one who has not. Shown together they would send the user both ways.
inline constexpr const char* VariableLeftOutSearchesMore =
    "WINEPREFIXを設定しなければ、各ランチャーのプレフィックスからも探します。";
inline constexpr const char* SteamChoosesPrefix = "Steamがこのゲームのために用意したプレフィックスです。";
inline constexpr const char* RegistryUnreadable = "Wineのレジストリファイルを読み込めません。";
[[nodiscard]] inline std::string RememberedPrefixLacksGame(const std::string& prefix)
{
    return "選んであったWineプレフィックス（" + prefix + "）にはありません。";
}
// Below GameNotInstalled, where the box lets the user choose the prefix.
inline constexpr const char* ChoosePrefixOffer =
    "ゲームをインストールしたWineプレフィックスのフォルダを選ぶと、次からはそこで探します。";
inline constexpr const char* PrefixNotRemembered = "選んだWineプレフィックスをQUILPIK.INIに書き込めませんでした。";
// The limit is code page 932, the Shift-JIS of Windows: a folder name in Hangul, for example, has
// no form in it. The text speaks of the file instead, which the user can see.
inline constexpr const char* NameNotInCp932 = "フォルダの名前にQUILPIK.INIに書けない文字があります。";
inline constexpr const char* QuitGameFirst = "Vardo Quilを終了してから実行して下さい。";
// The rescue shows this when it finds no free slot apart from the one about to be launched, so it
// can appear while that slot itself is free. The launch must not go on after it, or the latest
// save could be replaced.
inline constexpr const char* NoFreeSlot =
    "最新ファイルを保存しようとしましたが空きがありません。\nQuilの世界に入る前にどれかを削除して下さい。";
inline constexpr const char* ExportFailed = "セーブファイルセットの書き出しに失敗しました。";
inline constexpr const char* ImportFailed = "セーブファイルセットの取り込みに失敗しました。";
inline constexpr const char* Exported = "セーブファイルセットを書き出しました。";
inline constexpr const char* Imported = "セーブファイルセットを取り込みました。";
// The two overwrite questions go in opposite directions: this one is about the files of an
// existing set, ImportOverwrite about the program's own saves.
inline constexpr const char* SetExistsOverwrite = "既にセーブファイルセットがあります。上書きしますか？";
inline constexpr const char* ImportOverwrite = "セーブファイルセットを取り込みます。上書きしていいですか？";
inline constexpr const char* NewGameQuestion = "New Gameを始めますか？";
inline constexpr const char* FolderExistsAlready = "既に同じ名前のフォルダがあります。";
inline constexpr const char* CreateFolderFailed = "フォルダの作成に失敗しました。";
// SlotKeeper puts the file's path and an empty line above this, so the text names no file itself.
// A yes deletes for good, which is why it is asked with No as the default.
inline constexpr const char* TrashRefused = "ゴミ箱に移せません。完全に削除しますか？";

// The messages write their slot numbers through this, so a change of form is made once. The
// number's range is not checked.
[[nodiscard]] inline std::string Slot(int n) { return std::to_string(n); }

// The rescue may add GameStartsWith on a second line, so neither text ends in a line break.
[[nodiscard]] inline std::string RescuedInto(int slot) { return "最新ファイルを " + Slot(slot) + "番に保存しました。"; }
// Names the slot being launched, not the one that took the rescued save: a rescue into 3 before a
// launch of 5 shows 3 on the first line and 5 here.
[[nodiscard]] inline std::string GameStartsWith(int slot) { return "セーブファイル " + Slot(slot) + "番でゲームを始めます。"; }
// The desktop's notice when the game's save came back while the program was not in front.
[[nodiscard]] inline std::string SavedIntoSlotNotice(int slot) { return "セーブファイル " + Slot(slot) + "番に保存しました"; }
[[nodiscard]] inline std::string StartWithSlotQuestion(int slot) { return "セーブファイル " + Slot(slot) + "番で始めますか？"; }
[[nodiscard]] inline std::string DeleteSlotQuestion(int slot) { return "セーブファイル " + Slot(slot) + "番を消しますか？"; }
// The number appears twice, as the slot the game was started with and as the slot its save would
// go back to. One argument serves both, since a launch record names a single slot.
[[nodiscard]] inline std::string InterruptedLaunchQuestion(int slot)
{
    return "前回 " + Slot(slot) + "番で始めたゲームのセーブが戻されていません。" + Slot(slot) + "番に戻しますか？";
}
[[nodiscard]] // What "QUILPIK --where" prints.
[[nodiscard]] inline std::string WinePrefixIs(const std::string& prefix) { return "Wineプレフィックス: " + prefix; }
[[nodiscard]] inline std::string GameFolderIs(const std::string& folder) { return "ゲームのフォルダ: " + folder; }
[[nodiscard]] inline std::string CannotWrite(const std::string& path) { return path + " に書き込めません"; }

// Failures that the program reports where it would otherwise lose track of a save.
[[nodiscard]] inline std::string RescueFailed(int slot) { return "最新ファイルを " + Slot(slot) + "番に保存できませんでした。"; }
// The way in, from the slot to the game folder; BringBackFailed is for the way back.
[[nodiscard]] inline std::string PutInPlaceFailed(int slot)
{
    return "セーブファイル " + Slot(slot) + "番をゲームのフォルダにコピーできませんでした。";
}
inline constexpr const char* ClearGameSaveFailed = "ゲームのフォルダのセーブファイルを削除できませんでした。";
inline constexpr const char* GameDidNotStart = "Vardo Quilを起動できませんでした。";
// Why Wine could not run the game, and what the user can do about it.
inline constexpr const char* NoWine =
    "Wineが見つかりません。Wineをインストールして下さい（Debian: apt-get install wine）。\n"
    "別の場所にあるWineを使うときは、環境変数WINEにそのパスを設定して下さい。";
// The commands are chained with &&, because their order matters: the i386 package can be found
// only after the architecture is added and the package lists are fetched again.
inline constexpr const char* No32BitWine =
    "32ビット版のWineがありません。32ビット版のWineをインストールして下さい"
    "（Debian: dpkg --add-architecture i386 && apt-get update && apt-get install wine32:i386）。";
// For a Wine that was found and started but ended at once, unlike NoWine. A terminal is suggested
// because Wine writes its messages to the standard error output.
inline constexpr const char* WineFailed =
    "Wineがゲームを起動できずにすぐに終了しました。\n"
    "Wineのインストールとプレフィックスを確認して下さい（ターミナルから起動するとWineのメッセージが見られます）。";
// Steam replaces %command% with the game's own command line, so it has to reach the user
// literally. For the same reason this text must not be passed on as a printf format.
[[nodiscard]] inline std::string NoProton(const std::string& prefix)
{
    return "Wineプレフィックス " + prefix + " はProtonで作られていますが、そのProtonが見つかりません。\n"
           "環境変数WINEに使うWineのパスを設定するか、ランチャーからQuilPikを通してゲームを起動して下さい"
           "（Steamの起動オプション: quilpik --wrap -- %command%）。";
}
// By convention "--" ends a program's own options, so that dashes in the command after it belong
// to the command.
inline constexpr const char* WrapWithoutCommand =
    "--wrap の後に起動するコマンドがありません。\n"
    "使い方: quilpik --wrap -- コマンド [引数...]\n"
    "Steamでは起動オプションに: quilpik --wrap -- %command%";
inline constexpr const char* AnotherCopyRuns =
    "QuilPikは既に起動しているため、ゲームを始めませんでした。\n"
    "起動しているQuilPikを終了してから、もう一度ゲームを始めて下さい。";
// What the command line answers: "--help", "--version", and a word it does not know.
[[nodiscard]] inline std::string Usage(const std::string& program)
{
    // Ends in a line break, as Help and UnknownArgument append their next line directly. A new
    // option has to be added both here and in the list in Help.
    return "使い方: " + program + " [--where | --sync | --wrap -- コマンド [引数...] | --help | --version]\n";
}
// Some facts are typed in here and follow no constant: the number of slots (8, SlotCount in
// core/Places.h) and the exit codes, which are 1 for --where without a game, and 0, 1 or 2 for
// --sync. Whoever changes one of them must change this text by hand. The explanations are aligned
// with spaces, and the entry for --wrap is too long for its column, so its explanation starts on
// the next line.
[[nodiscard]] inline std::string Help(const std::string& program)
{
    return Usage(program) +
           "Vardo Quilのセーブファイルを8つまで保管し、選んだセーブファイルでゲームを始めます。\n"
           "オプションなしでは、セーブファイルを選ぶウィンドウを開きます。\n"
           "\n"
           "  --where        使うWineプレフィックスとゲームのフォルダを表示して終了します。\n"
           "                 ゲームが見つからないときは、その理由を表示して1で終了します。\n"
           "  --sync         同期先とセーブファイルを一度同期して終了します。\n"
           "                 ウィンドウは開かず、変わったセーブファイルを1行ずつ表示します。\n"
           "                 同期できたら0、できなければ1、両方で変わったセーブを\n"
           "                 履歴に入れたときは2で終了します。\n"
           "  --wrap -- コマンド [引数...]\n"
           "                 ランチャーのラッパーとして起動します。ゲームを始めるとゲームの代わりに\n"
           "                 コマンドを実行し、ゲームが終わるとセーブファイルを戻して終了します。\n"
           "                 Steamの起動オプション: " + program + " --wrap -- %command%\n"
           "  --help         この説明を表示して終了します。\n"
           "  --version      バージョンを表示して終了します。\n";
}
[[nodiscard]] inline std::string VersionLine(const std::string& version) { return "QuilPik " + version + "\n"; }
[[nodiscard]] inline std::string UnknownArgument(const std::string& program, const std::string& argument)
{
    // A word with a leading dash is called an unknown option, another an unknown argument: "--foo"
    // gets the first text, "foo" the second. An empty argument has no dash and gets the second
    // too.
    const char* what = argument.starts_with('-') ? ": 不明なオプションです: " : ": 不明な引数です: ";
    return program + what + argument + "\n" + Usage(program) + "説明は「" + program + " --help」で表示されます。\n";
}
[[nodiscard]] inline std::string CommandDidNotStart(const std::string& command)
{
    return "コマンド「" + command + "」を起動できませんでした。";
}
// The second line tells the user that the save is still in the game folder, so this may be shown
// only while that is true. The rescue at the next start looks for it there.
[[nodiscard]] inline std::string BringBackFailed(int slot)
{
    return "ゲームのセーブファイルを " + Slot(slot) + "番に保存できませんでした。\n"
           "セーブファイルはゲームのフォルダに残っています。";
}
// The rescue also uses this as the reason below RescueFailed, when every free slot proved damaged
// and no copy was tried. It therefore has to read as a complete sentence.
[[nodiscard]] inline std::string DamagedSlot(int slot)
{
    return "セーブファイル " + Slot(slot) + "番のフォルダが壊れているため使えません。";
}
// The game's save and a slot's save have the same file name, so in one shared folder they would be
// one file, with nothing to copy between them.
[[nodiscard]] inline std::string GameFolderIsASlot(int slot)
{
    return "ゲームのフォルダがセーブファイル " + Slot(slot) + "番のフォルダと同じです。";
}
inline constexpr const char* GameFolderIsTheDataFolder = "ゲームのフォルダがセーブファイルを置くフォルダと同じです。";
[[nodiscard]] inline std::string DeleteFailed(int slot) { return "セーブファイル " + Slot(slot) + "番を削除できませんでした。"; }
// Both numbers are plain integers, so swapped arguments compile and name the wrong slots: the
// copied slot comes first, the target second.
[[nodiscard]] inline std::string PasteFailed(int from, int to)
{
    return "セーブファイル " + Slot(from) + "番を " + Slot(to) + "番に貼り付けられませんでした。";
}

// The slot's history.
[[nodiscard]] inline std::string RestoreQuestion(int slot, const std::string& saveTime)
{
    return "セーブファイル " + Slot(slot) + "番を " + saveTime + " の版に戻しますか？";
}
[[nodiscard]] inline std::string RestoreFailed(int slot) { return "セーブファイル " + Slot(slot) + "番を履歴から戻せませんでした。"; }
[[nodiscard]] inline std::string HistoryDamaged(int slot)
{
    return "セーブファイル " + Slot(slot) + "番の履歴のフォルダが壊れているため使えません。";
}
[[nodiscard]] inline std::string HistoryWriteFailed(int slot)
{
    return "セーブファイル " + Slot(slot) + "番の履歴に書き込めませんでした。";
}
// After the way back, where the game's save looks like a loss.
[[nodiscard]] inline std::string GameSaveWasEmpty(int slot)
{
    return "ゲームのセーブが空でした。前のセーブはセーブファイル " + Slot(slot) + "番の履歴にあります。";
}
// Promises that the earlier save is in the slot's history, so it is true only once that save has
// been kept there. The same holds for GameSaveWasEmpty and CommandCrashed.
[[nodiscard]] inline std::string GameCrashed(int slot)
{
    return "ゲームが異常終了しました。前のセーブはセーブファイル " + Slot(slot) + "番の履歴にあります。";
}
[[nodiscard]] inline std::string CommandCrashed(const std::string& command, int slot)
{
    return "コマンド「" + command + "」が異常終了しました。前のセーブはセーブファイル " + Slot(slot) + "番の履歴にあります。";
}
// The game's window has gone, and what started it runs on.
[[nodiscard]] inline std::string StarterStillRuns(int slot)
{
    return "ゲームのウィンドウは閉じましたが、ゲームを起動したコマンドがまだ終了していません。\n"
           "今すぐゲームのセーブをセーブファイル " + Slot(slot) + "番に戻しますか？";
}
// Why a version left its slot, as the history window names it.
[[nodiscard]] inline const char* LeaveReasonText(LeaveReason reason)
{
    // Without a default label a compiler can warn when a new reason has no case here. Unknown
    // leaves the switch and, like a value outside the enumeration, gets the text at the end.
    switch (reason) {
    case LeaveReason::GameEnded: return "ゲーム終了";
    case LeaveReason::Pasted: return "貼り付け";
    case LeaveReason::Imported: return "取り込み";
    case LeaveReason::Deleted: return "削除";
    case LeaveReason::Restored: return "履歴から戻す";
    case LeaveReason::Synced: return "同期";
    case LeaveReason::SyncConflict: return "同期の競合";
    case LeaveReason::Unknown: break;
    }
    return "不明";
}

// Why a version left its slot, with the other machine that the sync took it for.
[[nodiscard]] inline std::string LeaveReasonText(LeaveReason reason, const std::string& machine)
{
    // An empty machine gives the reason alone; Synced with the machine Desk gives "同期（Desk）". The
    // bracketed part is a std::string, without which + could not join it to the plain character
    // pointer.
    return machine.empty() ? LeaveReasonText(reason) : LeaveReasonText(reason) + ("（" + machine + "）");
}

// The sync with other machines; a machine is named as it names itself.
inline constexpr const char* SyncFailed = "同期できませんでした。";
// The quotes show where a name begins and ends inside a sentence, even when it contains spaces:
// Desk becomes 「Desk」.
[[nodiscard]] inline std::string Machine(const std::string& name) { return "「" + name + "」"; }
// Says that this machine's save stays in the slot and that the other one went into the history.
[[nodiscard]] inline std::string SyncConflict(int slot, const std::string& machine)
{
    return "セーブファイル " + Slot(slot) + "番は" + Machine(machine) + "でも変わっていました。こちらのセーブを残し、" +
           Machine(machine) + "のセーブは履歴に入れました。";
}
// Unlike SyncConflict, this makes no claim about which save stayed in the slot; it only says that
// the named machine's differing save is in the history.
[[nodiscard]] inline std::string SyncAlsoKept(int slot, const std::string& machine)
{
    return "セーブファイル " + Slot(slot) + "番は" + Machine(machine) + "でも別に変わっていました。" + Machine(machine) +
           "のセーブは履歴に入れました。";
}
// Shows the other machine's name and comment in full, each on its own line, so that the user can
// compare them with those kept. An empty one leaves nothing after its colon.
[[nodiscard]] inline std::string SyncTextsKept(int slot, const std::string& machine, const std::string& name,
                                               const std::string& comment)
{
    return "セーブファイル " + Slot(slot) + "番の名前とコメントは" + Machine(machine) +
           "でも変わっていました。こちらのものを残しました。\n" + Machine(machine) + "の名前：" + name + "\n" +
           Machine(machine) + "のコメント：" + comment;
}
[[nodiscard]] inline std::string SyncRecordRefused(const std::string& machine)
{
    return Machine(machine) + "の同期の記録が壊れているため、読み込みませんでした。";
}
// Here the save differs from what the record says of it; SyncRecordRefused is for a record that is
// itself damaged.
[[nodiscard]] inline std::string SyncSaveRefused(int slot, const std::string& machine)
{
    return Machine(machine) + "が同期先に置いたセーブファイル " + Slot(slot) +
           "番は記録と内容が違うため、取り込みませんでした。";
}
// For a slot passed over because its folder is damaged; SyncSlotFailed gives no cause of its own.
[[nodiscard]] inline std::string SyncSlotLeftOut(int slot)
{
    return "セーブファイル " + Slot(slot) + "番のフォルダが壊れているため、同期しませんでした。";
}
[[nodiscard]] inline std::string SyncSlotFailed(int slot) { return "セーブファイル " + Slot(slot) + "番を同期できませんでした。"; }
// What a sync changed, a line a slot.
[[nodiscard]] inline std::string SyncTook(int slot, const std::string& machine)
{
    return "セーブファイル " + Slot(slot) + "番に" + Machine(machine) + "のセーブを取り込みました。";
}
// The slot was emptied here to match the other machine; SyncPublished, by contrast, reports a slot
// sent from here.
[[nodiscard]] inline std::string SyncEmptied(int slot, const std::string& machine)
{
    return "セーブファイル " + Slot(slot) + "番を" + Machine(machine) + "に合わせて削除しました。";
}
[[nodiscard]] inline std::string SyncTookTexts(int slot, const std::string& machine)
{
    return "セーブファイル " + Slot(slot) + "番の名前とコメントを" + Machine(machine) + "に合わせました。";
}
[[nodiscard]] inline std::string SyncPublished(int slot) { return "セーブファイル " + Slot(slot) + "番を同期先に送りました。"; }
// Before a launch of a slot that another machine says it plays since the time.
[[nodiscard]] inline std::string PlayedElsewhereQuestion(int slot, const std::string& machine, const std::string& since)
{
    return "セーブファイル " + Slot(slot) + "番は" + Machine(machine) + "で " + since + " から遊ばれています。このまま始めますか？";
}
// A synced folder's copy of a save changed on two devices at once, found in a slot's folder.
[[nodiscard]] inline std::string ConflictCopyKept(int slot, const std::string& device, const std::string& made)
{
    return "セーブファイル " + Slot(slot) + "番のフォルダにあった同期の競合コピー（" + device + "、" + made +
           "）を履歴に入れました。";
}
// The menu entries, section and key are typed into the text, so renaming one of them means
// changing it here as well.
inline constexpr const char* NoSyncPlace =
    "同期先が設定されていません。\n"
    "「ﾌｧｲﾙ」メニューの「同期先の設定」か、設定ファイルの[QuilPik]のSyncTo=で設定して下さい。";
// A remote is written the way rclone does, as in "drive:saves"; a folder needs its full path, not
// a relative one.
inline constexpr const char* NotASyncPlace =
    "同期先には、rcloneのリモートのパス（リモート名:パス）か、フォルダのフルパスを指定して下さい。";
inline constexpr const char* PlaceInProgramFolder = "QuilPikのフォルダとその中のフォルダは同期先にできません。";
inline constexpr const char* MachineNameTooLong = "この機械の名前が長すぎます。";
// An INI file holds one setting a line, so a line break would cut the value short.
inline constexpr const char* UnstorableSyncText = "同期先と名前には、改行とShift-JISで表せない文字は使えません。";
inline constexpr const char* SyncWhileRunning =
    "QuilPikが起動しているため、同期しませんでした。\n起動しているQuilPikの「ﾌｧｲﾙ」メニューの「同期」で同期できます。";

// A failure text with its reason (core/ErrorReason.h) on a line of its own.
[[nodiscard]] inline std::string WithReason(const std::string& text, const std::string& reason)
{
    // With an empty reason the text stays as it is, without a trailing line break.
    return reason.empty() ? text : text + "\n" + reason;
}

// A reason that concerns one slot of a set.
[[nodiscard]] inline std::string InSlot(int slot, const std::string& reason) { return "セーブファイル " + Slot(slot) + "番：" + reason; }

}  // namespace messages
