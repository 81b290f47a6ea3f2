#pragma once

#include <QApplication>
#include <QList>

#include "core/SlotKeeper.h"
#include "ui/OnFirstUse.h"
#include "ui/QtUserInterface.h"
#include "ui/WorkView.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"
#include "ui/Unit6.h"

// The program's six windows over one keeper, in the order the program declares them: the
// main window made at once, the others on first use. Form1.FormCreate runs the start-up.
struct ProgramWindows {
    OnFirstUse<TForm6> Form6;
    QtUserInterface ui;
    WorkView work{Form6};
    SlotKeeper keeper{ui, work};
    OnFirstUse<TForm3> Form3;
    OnFirstUse<TForm2> Form2{keeper, Form3};
    OnFirstUse<TForm4> Form4{keeper};
    OnFirstUse<TForm5> Form5;
    TForm1 Form1{keeper, ui, Form2, Form4, Form5};
};

// The windows of that type that exist now, shown or not.
template <class Window>
QList<Window*> WindowsOf()
{
    QList<Window*> found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* typed = qobject_cast<Window*>(window))
            found << typed;
    }
    return found;
}
