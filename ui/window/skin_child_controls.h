#pragma once
// The skin's colours on a window's controls, by the control's class: skin image controls take
// their pictures from the skin, labels their text colour by font size, edit fields, lists and
// combo boxes the memo colours, buttons, the flat combo box, shapes and the channel list their
// own colours.
class QLabel;
class QWidget;

namespace qv {

class TSkinNew;

// Every control below root, depth first (a control, then its children in order); the caption
// label keeps its colour.
void SkinControlTree(const TSkinNew& skin, QWidget& root, const QLabel* captionLabel);

}  // namespace qv
