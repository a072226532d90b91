/*
 * Copies a dialog's settings into a request for the system dialog. The chosen file name and
 * filter, or the chosen colour, are written back only when the user confirms. Save dialogs take
 * the same path with the Save flag set.
 */
#include "toolkit/Dialogs.h"

#include "toolkit/Forms.h"

namespace {

WindowId OwnerWindow(TComponent* owner) {
  // The dialog gets an owner window only when its owner component is a form; otherwise 0 is
  // passed.
  if (auto* form = dynamic_cast<TForm*>(owner)) return form->Handle();
  return 0;
}

}  // namespace

bool TOpenDialog::Execute() { return Run(false); }

bool TSaveDialog::Execute() { return Run(true); }

bool TOpenDialog::Run(bool save) {
  FileDialogRequest request;
  request.Save = save;
  request.Title = Title;
  request.Filter = Filter;
  request.DefaultExt = DefaultExt;
  request.InitialDir = InitialDir;
  request.FileName = FileName;
  request.FilterIndex = FilterIndex;
  request.OverwritePrompt = (Options & ofOverwritePrompt) != 0;
  request.HideReadOnly = (Options & ofHideReadOnly) != 0;
  request.PathMustExist = (Options & ofPathMustExist) != 0;
  request.FileMustExist = (Options & ofFileMustExist) != 0;
  std::string chosen;
  int filterIndex = FilterIndex;
  if (!Sys().RunFileDialog(request, OwnerWindow(Owner()), chosen, filterIndex)) return false;
  FileName = chosen;
  FilterIndex = filterIndex;
  return true;
}

bool TColorDialog::Execute() {
  TColor chosen = Color;
  if (!Sys().RunColorDialog(OwnerWindow(Owner()), chosen, customColors_)) return false;
  // The mask keeps the low 24 bits, which are the colour's RGB part.
  Color = chosen & 0xFFFFFF;
  return true;
}
