// What the user types reaches the settings file without the exit button: when an edit ends,
// while typing goes on, and when the run is cut short by a signal.
#include <csignal>
#include <filesystem>
#include <memory>

#include <QApplication>
#include <QDialog>
#include <QTest>

#include "Typing.h"
#include "core/SlotKeeper.h"
#include "ModalAnswers.h"
#include "support/GameAndSlots.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempFolder.h"
#include "ui/MessageBoxes.h"
#include "ui/ProgramWindows.h"
#include "ui/SlotGrid.h"

namespace fs = std::filesystem;

class StoringTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<GameAndSlots> game_;
    std::unique_ptr<ProgramWindows> program_;
    MainWindow* form_ = nullptr;
    SlotGrid* grid_ = nullptr;

    std::string Settings() const { return ReadFile(game_->appDir + "QUILPIK.INI"); }
    bool Stored(const std::string& line) const { return Settings().find(line) != std::string::npos; }

    // The program's windows over slot 1 holding a save, the name cell of slot 1 current.
    bool Open()
    {
        game_->PutSlot(1, "one", GameAndSlots::At(2024, 5, 6, 9, 5));
        program_ = std::make_unique<ProgramWindows>();
        form_ = &program_->Open().mainWindow;
        grid_ = form_->findChild<SlotGrid*>(QStringLiteral("SG1"));
        const bool created = form_->Start(game_->appDir + "QUILPIK");
        form_->show();
        return created && grid_ && QTest::qWaitForWindowActive(form_) && QApplication::focusWidget() == grid_;
    }

private slots:
    void initTestCase() { MessageBoxes::SetWindowFont(); }

    void init()
    {
        game_ = std::make_unique<GameAndSlots>();
        fs::create_directories(FsPath(game_->appDir));
    }

    void cleanup()
    {
        program_.reset();
        game_.reset();
    }

    void theEndOfAnEditStoresIt()
    {
        QVERIFY(Open());
        Type(QStringLiteral("Quil"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // As the edit ends, not when the next write of the typing is due.
        QTRY_VERIFY(!grid_->indexWidget(grid_->currentIndex()));
        QVERIFY2(Stored("[P1]\r\nName=Quil\r\n"), Settings().c_str());
        QVERIFY(form_->isVisible());
    }

    // At most one write a second, and the text of the moment within about one.
    void typingThatGoesOnIsStored()
    {
        QVERIFY(Open());
        Type(QStringLiteral("Qu"));
        QTRY_VERIFY2(Stored("[P1]\r\nName=Qu\r\n"), Settings().c_str());
        Type(QStringLiteral("il"));
        QTRY_VERIFY2(Stored("[P1]\r\nName=Quil\r\n"), Settings().c_str());
        QVERIFY(grid_->indexWidget(grid_->currentIndex()));  // the edit is still open
    }

#ifndef _WIN32
    void aSignalThatEndsTheRunStoresWhatWasTyped_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void aSignalThatEndsTheRunStoresWhatWasTyped()
    {
        QFETCH(int, signal);
        QVERIFY(Open());
        Type(QStringLiteral("Quil"));
        std::raise(signal);
        QTRY_VERIFY2(Stored("[P1]\r\nName=Quil\r\n"), Settings().c_str());
        QTRY_VERIFY(!form_->isVisible());
    }

    // A store that fails as the run is ended from outside shows no box that would keep it
    // from ending (the failure goes to standard error).
    void aSignalEndsTheRunAlsoWhenTheStoreFails()
    {
        QVERIFY(Open());
        Type(QStringLiteral("Quil"));
        const ReadOnlyFolder readOnly(game_->appDir);
        if (!readOnly.Ok())
            QSKIP(readOnly.Why().c_str());
        ModalAnswers<QDialog> boxes([](QDialog& box) { box.reject(); });
        std::raise(SIGTERM);
        QTRY_VERIFY(!form_->isVisible());
        QCOMPARE(boxes.Answered(), 0);
        QVERIFY(!Stored("Name=Quil"));
    }
#endif
};

QTEST_MAIN(StoringTest)
#include "StoringTest.moc"
