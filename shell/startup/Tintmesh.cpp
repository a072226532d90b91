#include "shell/startup/Tintmesh.h"

#include "editor/OpenPal.h"
#include "editor/SDIMain.h"
#include "editor/TeamColors.h"
#include "help/About.h"
#include "help/Help.h"
#include "shell/Unit2.h"

// Each window is handed what it uses of the main window: the layout it takes, the background
// picture it copies, the palette it merges into; the main window, the windows it opens.
void CreateTintmeshWindows() {
  Application->CreateForm(SDIAppForm);
  Application->CreateForm(AboutBox, SDIAppForm->GetDisplay());
  Application->CreateForm(Form1, SDIAppForm->GetDisplay(), SDIAppForm->BackgroundPicture(), SDIAppForm->Palette());
  Application->CreateForm(Form2);
  Application->CreateForm(Form3, SDIAppForm->GetDisplay(), SDIAppForm->BackgroundPicture());
  SDIAppForm->Connect({Form1, AboutBox, Form3});  // the Team Colors window is made at its first show
}

int TintmeshMain() {
  TApplication application;
  application.Initialize();
  application.Title = "Tintmesh";
  // Without its windows the program has nothing to go on with: a failure to make them is
  // reported, and the program ends.
  try {
    CreateTintmeshWindows();
  } catch (...) {
    ReportEscapedException();
    return 1;
  }
  application.Run();
  return 0;
}
