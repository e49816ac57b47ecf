#pragma once
// The program's channel list: a one-column list of TChannel rows painted in one of the
// display variants, that sorts, filters, checks, reorders and hands channels to a partner
// box, and can carry an inline editor per row. Every row's data is its cached logo bitmap,
// its channel and its position among the shown rows. All text is painted by the rows.
#include "foundation/base/int_obj_list.h"
#include "foundation/graphics/color.h"
#include "foundation/graphics/ext_picture.h"
#include "foundation/listings/channel.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/notify_event.h"
#include "ui/channellist/channel_sort.h"
#include "ui/channellist/filter_matrix.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractScrollArea>
#include <QPoint>

class QMenu;

namespace qv {

// Why channels cannot be handed to a partner box that keeps its channels sorted.
inline constexpr const char* SortedPartnerText =
    "channels cannot be inserted before the current channel of a sorted channel list";

using TOnChannelChanged = std::function<void(TChannel* oldChn, TChannel* newChn)>;
using TOnLanguageLookup = std::function<std::string(std::int32_t ID)>;
using TOnGetChnInGrpCount = std::function<std::int32_t(std::int32_t ChID)>;
using TOnGetCountryName = std::function<std::string(std::uint16_t ID)>;
// The editor tag a chosen combo item gives (the item's own tag is its data).
using TOnEditorAssignTagObj = std::function<std::int32_t(int ComboItemIndex, std::int32_t ComboItemObj)>;
using TOnGetChannelNumber = std::function<void(std::int32_t ChID, std::string& Text)>;

struct TChannelRow {
  std::unique_ptr<TBitmap> LogoBitmap;  // made from Logo2 at the row's first paint
  TChannel* Channel = nullptr;
  int Position = 0;  // 1-based among the shown rows
  bool Selected = false;
  bool Checked = false;
};

class TChannelBox : public QAbstractScrollArea {
public:
  explicit TChannelBox(QWidget* parent = nullptr);
  ~TChannelBox() override;

  // Filling and reading. With OwnCopies the box keeps copies of List's channels, else it
  // refers to them (taking List's sorted flag as well).
  void SetChannelList(const TIntObjList& List, bool OwnCopies);
  // List := the shown rows' channels in display order; with Copies as new copies that the
  // caller owns (and frees), else the box's own objects.
  void GetChannelList(TIntObjList& List, bool Copies) const;
  TChannel* GetChannel(int Index) const;
  int ChannelCount() const { return ChannelList.GetCount(); }
  const TIntObjList& GetChannelList() const { return ChannelList; }
  const TIntObjList& GetShownList() const { return ShownList; }
  bool OwnCopies() const { return ownCopies_; }

  TChannelSortBy ChannelSortBy() const { return sortBy_; }
  void SetChannelSortBy(TChannelSortBy Value);
  // Owned once attached; set before SetUseFilter.
  std::unique_ptr<TFilterMatrix> FilterMatrix;
  bool UseFilter() const { return useFilter_; }
  // Rebuilds in every case.
  void SetUseFilter(bool Value);
  void RebuildTree();

  // Selection.
  void SelectChannel(TChannel* Channel, bool ScrollIntoView);
  void SelectFirst();
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool Value) { multiSelect_ = Value; }
  int SelectedCount() const;
  TChannel* CurrentChannel() const { return currentChannel_; }
  TChannel* PreviousChannel() const { return previousChannel_; }
  TChannel* HotChannel() const { return hotChannel_; }
  TChannel* PreviousHotChannel() const { return previousHotChannel_; }

  // Checking.
  bool CheckBoxes() const { return checkBoxes_; }
  void SetCheckBoxes(bool Value);
  void SetCheckedChannels(const TIntObjList& List);
  // Nothing for a missing Dest.
  void GetCheckedChannels(TIntObjList* Dest) const;
  void CheckAll();
  void UncheckAll();
  int CheckedCount() const;

  // Reordering and transfer.
  void MoveSelected(int Delta);
  bool CanMoveUp() const;
  bool CanMoveDown() const;
  void SetPartner(TChannelBox* Value);
  TChannelBox* Partner() const { return partner_; }
  TChannelBox* PartnerOf() const { return partnerOf_; }
  // Hands the selected channels to the partner. Throws std::runtime_error (SortedPartnerText)
  // when the partner holds a sorted list and has a current channel to insert them before.
  void TransferSelected();
  void AddChannels(const TIntObjList& List);
  void DeleteSelected();
  void DeleteChannel(std::int32_t ChannelID);

  // Inline editor: a sibling of the box placed over the focused row; a combo box edits the
  // channels' editor texts and tags.
  QWidget* Editor() const { return editor_; }
  void SetEditor(QWidget* Value);
  int EditorLeft = 0;

  // Display.
  std::uint32_t StyleType() const { return styleType_; }
  void SetStyleType(std::uint32_t Value);
  bool ShowPositionMarkers() const { return showPositionMarkers_; }
  void SetShowPositionMarkers(bool Value);
  // Radio items of the variants offered to users and the channel-number switch.
  void BuildStyleMenu(QMenu* Menu, bool ClearOnly);
  std::unique_ptr<TExtPicture> PartnerMarker, GroupMarker;
  // Corner radius of the selection frame of rows with check boxes.
  int SelectionCurveRadius = 0;
  bool ShowFocusRect = true;

  // Colours (the skin overwrites them when it is applied to the window).
  TColor ColNumber = clBlack, ColNumberSelected = clBlack;
  TColor ColName = clBlack, ColNameSelected = clBlack;
  TColor ColInfo = clBlack, ColInfoSelected = clBlack;
  TColor ColFade = 0xF0F0F0;
  TColor ColRowStart = 0xFFFFFF, ColRowEnd = 0xEEEEEE;
  TColor ColSelection = 0xFF0000;
  int SelectionPercent = 20;
  // The colour of the area below the rows.
  TColor Color() const { return color_; }
  // Focused selection colour and frame of the rows with check boxes.
  TColor FocusedSelectionColor() const { return focusedSelectionColor_; }
  TColor FocusedSelectionBorderColor() const { return focusedSelectionBorderColor_; }

  TOnChannelChanged OnChannelChanged;
  TNotifyEvent OnChannelListChanged;
  TOnLanguageLookup OnLanguageLookup;
  TOnGetChnInGrpCount OnGetChnInGrpCount;
  TOnGetCountryName OnGetCountryName;
  TOnEditorAssignTagObj OnEditorAssignTagObj;
  TOnGetChannelNumber OnGetChannelNumber;
  // The host's double click and mouse movement, called before the box's own handling.
  std::function<void()> OnDblClick;
  std::function<void(QPoint)> OnMouseMove;

  // Counters of the last rebuild.
  int ShownCount() const { return shownCount_; }
  int LogoCount() const { return logoCount_; }
  int ShownLogoCount() const { return shownLogoCount_; }
  int MaxLogoWidth() const { return maxLogoWidth_; }
  int DigitCount() const { return digitCount_; }
  const std::string& LongestNumberText() const { return longestNumberText_; }

  // The rows as the list holds them.
  int RowCount() const { return static_cast<int>(rows_.size()); }
  const TChannelRow& Row(int index) const { return rows_[static_cast<std::size_t>(index)]; }
  int FocusedRow() const { return focusedRow_; }
  int DefaultNodeHeight() const { return rowHeight_; }
  int OffsetY() const;
  void SetOffsetY(int offset);
  // The row at a point of the list's area, -1 below the rows.
  int RowAt(int y) const;
  // Top of a row in the list's area.
  int RowTop(int index) const { return index * rowHeight_ - OffsetY(); }
  // The user's click on a row (with the modifiers of a multi-selection) and on its check box.
  void ClickRow(int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void ToggleCheck(int index);

  // Paints one row, rowWidth wide, into bitmap (sized to the row); the list paints each row so.
  void PaintRow(int index, TBitmap& bitmap, int rowWidth);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  friend class TChannelRowPainter;

  void ClearRows();
  void ClearOwnCopies();
  // After every change of ChannelList or of its order.
  void ChannelOrderChanged();
  void MakeChannelOrder();
  void ApplyStyleType();
  void UpdateScrollRange();
  void SelectionChanged();
  void SetRowSelected(int index, bool selected);
  void FocusRow(int index);
  void ScrollRowIntoView(int index);
  void RefillFromRows();
  void SetCheckStates();
  // Rebuild keeping the offset, then select again and tell the partner and the host.
  void AfterListChange(TChannel* select, bool scroll);
  int IndexOfRowChannel(const TChannel* channel) const;
  void PlaceEditor();
  void StoreEditorContents(TChannel* channel);
  void LoadEditorContents(TChannel* channel);
  void HandleKey(int key);
  bool HandleEditorKey(QKeyEvent* event);
  bool HandleEditorKeyUp(QKeyEvent* event);
  // Selecting by dragging a rectangle; the points are in the list's area.
  void StartDrag(QPoint at, Qt::KeyboardModifiers modifiers);
  void DragTo(QPoint at);
  void EndDrag();
  void PaintDragFrame(TCanvas& canvas) const;

  TIntObjList ChannelList;
  // ChannelList in the rows' order, and its channels' search names once a filter needs them:
  // made again only when ChannelList or the order changes, so that a keystroke in a search
  // field costs one pass over the channels rather than a sort.
  std::vector<TChannel*> order_;
  std::vector<TSearchNames> searchNames_;
  bool orderValid_ = false;
  TIntObjList ShownList;
  std::unique_ptr<TIntObjList> CheckedIds;
  std::vector<TChannelRow> rows_;
  bool ownCopies_ = false;
  bool useFilter_ = false;
  TChannelSortBy sortBy_ = TChannelSortBy::sorNone;
  std::uint32_t styleType_ = 0;
  bool showPositionMarkers_ = false;
  bool checkBoxes_ = false;
  bool multiSelect_ = false;
  TChannel* currentChannel_ = nullptr;
  TChannel* previousChannel_ = nullptr;
  TChannel* hotChannel_ = nullptr;
  TChannel* previousHotChannel_ = nullptr;
  int focusedRow_ = -1;
  struct TDrag {
    bool Pressed = false;  // the left button went down in the list
    bool Active = false;   // it moved far enough to draw a rectangle
    QPoint Origin;         // where it went down, y counted from the first row
    QPoint Current;
    std::vector<bool> Kept;  // the rows selected before, when Ctrl adds to them
  } drag_;
  int anchorRow_ = -1;
  int shownCount_ = 0, logoCount_ = 0, shownLogoCount_ = 0, maxLogoWidth_ = 0;
  int digitCount_ = 1;
  std::string longestNumberText_;
  TChannelBox* partner_ = nullptr;
  TChannelBox* partnerOf_ = nullptr;
  QWidget* editor_ = nullptr;
  int rowHeight_ = 38;
  TColor color_ = clWindow;
  TColor focusedSelectionColor_ = clHighlight;
  TColor focusedSelectionBorderColor_ = clHighlight;
};

}  // namespace qv
