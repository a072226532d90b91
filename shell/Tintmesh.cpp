#include "shell/Tintmesh.h"

#include "editor/SDIMain.h"
#include "editor/TeamColors.h"
#include "help/About.h"
#include "help/Help.h"
#include "editor/OpenPal.h"
#include "shell/Unit2.h"

void CreateTintmeshWindows() {
  Application->CreateForm(SDIAppForm);
  Application->CreateForm(AboutBox);
  Application->CreateForm(Form1);
  Application->CreateForm(Form2);
  Application->CreateForm(Form3);
  Form4 = nullptr;  // made at its first show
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
