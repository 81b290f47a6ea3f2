#pragma once

#include "core/SlotKeeper.h"
#include "ui/QtUserInterface.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"
#include "ui/Unit6.h"

// The program's six windows over one keeper, made in the order the program makes them.
// Form1.FormCreate runs the start-up.
struct ProgramWindows {
    TForm6 Form6;
    QtUserInterface ui{Form6};
    SlotKeeper keeper{ui};
    TForm3 Form3;
    TForm2 Form2{keeper, Form3};
    TForm4 Form4{keeper};
    TForm5 Form5;
    TForm1 Form1{keeper, ui, Form2, Form4, Form5};
};
