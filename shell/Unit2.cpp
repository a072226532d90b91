/*
 * Form2 is the single message box every notice uses. ShowMessageBox resizes it, re-centres its
 * label and button on each call, then shows it modally; ShowFileNotice picks the text and widths
 * for a file notice. Both need Form2 to have been made first.
 */
#include "shell/Unit2.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(TComponent* owner) : TForm(owner) {
  Name = "Form2";
  Caption = "Tintmesh";
  BorderStyle = bsSingle;
  Position = poDesigned;
  Font->Name = "Arial";
  Font->Height = 11;
  Left = 626;
  Top = 608;
  ClientWidth = 252;
  ClientHeight = 103;

  Label1 = new TLabel(this);
  Label1->Name = "Label1";
  Label1->Caption = "Error Message";
  Label1->Alignment = taCenter;
  Label1->AutoSize = false;
  Label1->WordWrap = true;
  Label1->Transparent = true;
  Label1->Font->Name = "Arial";
  Label1->Font->Height = 12;
  Label1->Font->Color = clWindowText;
  Label1->SetBounds(85, 16, 81, 15);
  Label1->SetParent(this);

  Button1 = new TButton(this);
  Button1->Name = "Button1";
  Button1->Caption = "OK";
  Button1->ModalResult = mrOk;
  Button1->Default = true;
  Button1->Font->Name = "Arial";
  Button1->Font->Height = 11;
  Button1->SetBounds(88, 61, 75, 25);
  Button1->SetParent(this);
}

void ShowMessageBox(const std::string& text, int boxWidth, int labelWidth, int labelHeight, int labelTop,
                    TForm* centreOver) {
  Form2->Width = boxWidth;
  Form2->Height = 125;
  // Without a window to centre over, the box keeps its last place. Example: Left 100, Width 340
  // and a 235-wide box give a Left of 152.
  if (centreOver) {
    Form2->Left = centreOver->Left + (centreOver->Width - boxWidth) / 2;
    Form2->Top = centreOver->Top + (centreOver->Height - 125) / 2;
  }
  Form2->Label1->Height = labelHeight;
  Form2->Label1->Width = labelWidth;
  Form2->Label1->Top = labelTop;
  Form2->Label1->Caption = text;
  // Example: a 235-wide box and a 175-wide label put the label at 30.
  Form2->Label1->Left = (boxWidth - labelWidth) / 2;
  Form2->Button1->Left = (boxWidth - Form2->Button1->Width) / 2;
  // With a 25-high button this is 125 - 50 - 15 = 60.
  Form2->Button1->Top = 125 - 2 * Form2->Button1->Height - 15;
  Form2->ShowModal();
}

void ShowFileNotice(FileNotice notice, int dpiMode, TForm* centreOver) {
  struct Notice {
    const char* Text;
    int LabelWidth, LabelWidthLarge;
  };
  static const Notice notices[] = {{"Could not open palette file.", 175, 180},
                                   {"Unsupported Palette.", 135, 140},
                                   {"Could not save palette file.", 175, 180}};
  // The notice's value indexes this table, so its three entries must follow the order of the
  // FileNotice values.
  const Notice& n = notices[static_cast<int>(notice)];
  if (dpiMode == 2) {
    ShowMessageBox(n.Text, 264, n.LabelWidthLarge, 15, 17, centreOver);
  } else {
    ShowMessageBox(n.Text, 235, n.LabelWidth, 15, 17, centreOver);
  }
}
