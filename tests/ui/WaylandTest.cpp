// The program in a Wayland session: its windows drawn by the compositor itself, the game's
// window found over XWayland, and one copy of the program for the user whatever folder it is
// started from. Run by under-weston.sh inside a headless weston, with this test's own
// windows on Wayland and the other programs choosing their platform themselves.
#include <filesystem>
#include <fstream>

#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/Startup.h"
#include "platform/Files.h"
#include "platform/InstanceLock.h"
#include "platform/TopLevelWindows.h"
#include "support/GameAndSlots.h"
#include "support/TempFolder.h"
#include "ui/MessageBoxes.h"
#include "ui/ProgramWindows.h"
#include "ui/WidgetNames.h"

namespace fs = std::filesystem;

namespace {

// The shared libraries a running process has loaded, one path a line.
QString LoadedLibraries(qint64 pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    QString paths;
    while (std::getline(maps, line)) {
        const auto slash = line.find('/');
        if (slash != std::string::npos)
            paths += QString::fromStdString(line.substr(slash)) + '\n';
    }
    return paths;
}

class WaylandTest : public QObject {
    Q_OBJECT

    // A copy of the program in a folder of its own, where it keeps its slots.
    std::string InstallProgram(const std::string& name)
    {
        const std::string exe = game_->temp / (name + "/QUILPIK");
        fs::create_directories(FsPath(game_->temp / name));
        fs::copy_file(QUILPIK_EXE, FsPath(exe));
        return exe;
    }

    // The program started as from the desktop's menu, in the session's environment (with the
    // test's game); it chooses its window system itself.
    void Run(QProcess& program, const std::string& exe, bool withX = true)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (!withX)
            environment.remove(QStringLiteral("DISPLAY"));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QString::fromStdString(exe), {});
        QVERIFY(program.waitForStarted());
    }

    // This test's own main window, through the entry checks and the start-up as main() goes;
    // none when either refuses or the window never shows.
    MainWindow* ShowMainWindow(ProgramWindows& program, platform::InstanceLock& lock) const
    {
        if (CheckEntry(program.ui, lock) != EntryCheck::Passed)
            return nullptr;
        MainWindow& mainWindow = program.Open().mainWindow;
        if (!mainWindow.Start(game_->exePath))
            return nullptr;
        mainWindow.show();
        return QTest::qWaitForWindowExposed(&mainWindow) ? &mainWindow : nullptr;
    }

    static void Stop(QProcess& program)
    {
        program.kill();
        program.waitForFinished();
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            QSKIP("needs a Wayland compositor (under-weston.sh starts one)");
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        MessageBoxes::SetWindowFont();
    }

    void init()
    {
        game_ = std::make_unique<GameAndSlots>();
        fs::create_directories(FsPath(game_->appDir));
    }

    void cleanup() { game_.reset(); }

    // Started in a Wayland session, the program draws its windows on Wayland itself; where
    // no X server runs beside the compositor, it starts all the same.
    void startsOnWayland_data()
    {
        QTest::addColumn<bool>("withX");
        QTest::newRow("with XWayland") << true;
        QTest::newRow("without any X server") << false;
    }

    void startsOnWayland()
    {
        QFETCH(bool, withX);
        const std::string exe = InstallProgram("app");
        QProcess program;
        Run(program, exe, withX);
        // The slot folders are made once the entry checks have passed, the window follows.
        QTRY_VERIFY_WITH_TIMEOUT(platform::FolderExists(game_->temp / "app/8") ||
                                     program.state() == QProcess::NotRunning,
                                 15000);
        QCOMPARE(program.state(), QProcess::Running);
        const QString libraries = LoadedLibraries(program.processId());
        QVERIFY2(libraries.contains(QStringLiteral("libQt6WaylandClient")), "it draws on X, not on Wayland");
        QVERIFY2(!libraries.contains(QStringLiteral("libqxcb")), "it loaded X's platform too");
        QVERIFY(!platform::TopLevelWindowExists(MainWindowTitle));
        Stop(program);
    }

    // The first copy's window is a Wayland window that no X lookup sees: the user's lock
    // alone keeps a copy from another folder off.
    void aCopyFromAnotherFolderEnds()
    {
        platform::InstanceLock lock(game_->appDir);
        ProgramWindows program;
        MainWindow* shown = ShowMainWindow(program, lock);
        QVERIFY(shown);
        MainWindow& mainWindow = *shown;

        const std::string other = InstallProgram("other");
        QProcess again;
        Run(again, other);
        QVERIFY(again.waitForFinished(15000));
        QCOMPARE(again.exitStatus(), QProcess::NormalExit);
        QCOMPARE(again.exitCode(), 0);
        QVERIFY(!platform::FolderExists(game_->temp / "other/1"));
        QVERIFY(mainWindow.isVisible());
    }

    // The game runs under XWayland, as Wine runs it; its window is found over X while this
    // program's own windows are on Wayland, and its save comes back into the slot.
    void aLaunchFindsTheGameOnXWayland()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("the compositor runs no XWayland");
        game_->PutSlot(1, "slot one", GameAndSlots::At(2024, 5, 6, 9, 5));
        game_->InstallStandInGame();
        const std::string goOn = game_->temp / "go";
        game_->variables.Set("VARDO_QUIL_SCRIPT", "until=" + goOn + ";save=played;quit");

        platform::InstanceLock lock(game_->appDir);
        ProgramWindows program;
        MainWindow* shown = ShowMainWindow(program, lock);
        QVERIFY(shown);
        MainWindow& mainWindow = *shown;

        // The launch waits for the game with the windows alive: the game's window is looked
        // for meanwhile, and the game told to save and quit once it was seen.
        bool gameWindowSeen = false;
        QTimer look;
        connect(&look, &QTimer::timeout, [&] {
            if (platform::TopLevelWindowExists(GameWindowTitle)) {
                gameWindowSeen = true;
                look.stop();
                WriteFile(goOn, "");
            }
        });
        look.start(50);
        // A game that never showed its window is told to go on after all, so the launch ends.
        QTimer giveUp;
        giveUp.setSingleShot(true);
        connect(&giveUp, &QTimer::timeout, [&] { WriteFile(goOn, ""); });
        giveUp.start(30000);
        mainWindow.findChild<QPushButton*>(widget_names::StartButton)->click();

        QVERIFY(gameWindowSeen);
        QCOMPARE(ReadFile(game_->SlotFile(1)), std::string("played"));
    }

private:
    std::unique_ptr<GameAndSlots> game_;
};

}  // namespace

QTEST_MAIN(WaylandTest)
#include "WaylandTest.moc"
