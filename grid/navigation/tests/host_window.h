#pragma once
// A small window that hosts a programme grid the way the main window does: the set-up in the
// hosts' order, the tile layer and a layout, the grid's events shown in a status line, and every
// key seen by the window after the grid. Also what the tests need to press, move and turn the
// mouse and to press keys on the grid.
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "grid/browser/tv_browser.h"
#include "grid/tiles/tests/sample_grid.h"
#include "grid/tiles/tile_layer.h"

namespace qv::test {

class THostWindow : public QWidget {
public:
  THostWindow(TVD& data, TChSetup& channels, TTVBrowserDataSet& dataSet) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    status_ = new QLabel(this);
    layout->addWidget(status_);
    grid_ = new TTVBrowser(this);
    layout->addWidget(grid_, 1);

    auto tiles = std::make_unique<TTileLayer>(*grid_);
    tiles->Drawer().SetPainter(TPageStyle::psSummary, SamplePainter);
    grid_->SetTileLayer(std::move(tiles));
    grid_->SetPageLayout(SampleLayout);
    grid_->BeginUpdate();
    grid_->SetDataSet(&dataSet);
    grid_->SetDataSources(&data, &channels, nullptr);
    grid_->SetRemarkQueries(nullptr);
    grid_->OnSelectChanged = [this](QObject*) { ++selectChanged; };
    grid_->OnActiveNavCellChanged = [this](QObject*) {
      ++activeChanged;
      ShowStatus(grid_->GetNavCellDat());
    };
    grid_->OnMouseOverDatChanged = [this](QObject*) {
      ++mouseOverChanged;
      ShowStatus(grid_->HoverDat());
    };
    grid_->OnSpezialEntryClick = [this](QObject*, TTVDat* dat) { clicked.push_back(dat); };
    grid_->SetConditions(grid_->Conditions() | bcAllowCellSelect);
    grid_->ShowExtraTitelLine = true;
    grid_->EndUpdate();
  }
  ~THostWindow() override {
    grid_->SetDataSources(nullptr, nullptr, nullptr);
    grid_->SetRemarkQueries(nullptr);
  }

  TTVBrowser& Grid() { return *grid_; }
  std::string Status() const { return status_->text().toStdString(); }

  // Mouse and keys as Qt delivers them to the grid's client area (client coordinates).
  void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton) { Mouse(QEvent::MouseButtonPress, x, y, button); }
  void Release(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    Mouse(QEvent::MouseButtonRelease, x, y, button);
  }
  void Move(int x, int y) { Mouse(QEvent::MouseMove, x, y, Qt::NoButton); }
  void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    Press(x, y, button);
    Release(x, y, button);
  }
  // One notch: 120 away from the user, -120 towards.
  void Wheel(int delta, Qt::KeyboardModifiers shift = Qt::NoModifier) {
    QWheelEvent event(QPointF(20, 20), QPointF(20, 20), QPoint(), QPoint(0, delta), Qt::NoButton, shift,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid_->viewport(), &event);
  }
  void Key(int key, Qt::KeyboardModifiers shift = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, shift);
    // To the grid as the focus widget; Qt passes it on to the window while it is ignored.
    QApplication::sendEvent(grid_, &event);
  }

  int selectChanged = 0, activeChanged = 0, mouseOverChanged = 0;
  std::vector<TTVDat*> clicked;
  std::vector<int> keysSeen;

protected:
  void keyPressEvent(QKeyEvent* event) override { keysSeen.push_back(event->key()); }

private:
  void Mouse(QEvent::Type type, int x, int y, Qt::MouseButton button) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, QPointF(x, y), grid_->viewport()->mapToGlobal(QPointF(x, y)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(grid_->viewport(), &event);
  }
  void ShowStatus(const TTVDat* dat) { status_->setText(QString::fromStdString(dat ? dat->Title : std::string())); }

  QLabel* status_;
  TTVBrowser* grid_;
};

}  // namespace qv::test
