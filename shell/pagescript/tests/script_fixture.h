#pragma once
// A host window for page scripts: its handle hands WM_QV_SCRIPTPAGE back to the engine, the
// pauses between slide rounds are recorded instead of waited, and the events are logged.
#include <gtest/gtest.h>

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "foundation/support/language.h"
#include "foundation/support/tests/shipped_language.h"
#include "platform/core/messages.h"
#include "platform/gui/gui_test_harness.h"
#include "shell/pagescript/script_manager.h"

namespace qv::test {

class ScriptHostTest : public ::testing::Test {
protected:
  void SetUp() override {
    language_.ProductTitle = [] { return std::string("Quorvane"); };
    ASSERT_TRUE(ActivateShippedLanguage(language_));
    host_.resize(400, 300);
    handle_ = AllocateHWnd([this](UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
      engine_->HandleMessage(msg, wParam, lParam);
      return 0;
    });
    engine_ = std::make_unique<TScriptmanager>(&host_, handle_);
    engine_->Language = &language_;
    engine_->Pause = [this](int milliseconds) { pauses_.push_back(milliseconds); };
    engine_->OnPageLeave = [this](const std::string& name) { events_.push_back("leave " + name); };
    engine_->OnFinish = [this] { events_.push_back("finish"); };
    engine_->OnCancel = [this] { events_.push_back("cancel"); };
  }

  void TearDown() override {
    engine_.reset();
    DeallocateHWnd(handle_);
  }

  void Load(const std::vector<std::string>& script) { engine_->LoadScript(script); }

  // Clicks the control and delivers the page message it posts.
  void Click(const std::string& name) {
    TPageObj* object = engine_->Find(name);
    ASSERT_NE(object, nullptr) << name;
    engine_->ControlClick(object->Control);
    ProcessMessages();
  }

  QWidget* ControlOf(const std::string& name) const {
    TPageObj* object = engine_->Find(name);
    return object ? object->Control.data() : nullptr;
  }

  TLanguage language_;
  // The application before any widget.
  bool application_ = (TestApplication(), true);
  QWidget host_;
  HWND handle_ = 0;
  std::unique_ptr<TScriptmanager> engine_;
  std::vector<int> pauses_;
  std::vector<std::string> events_;
};

}  // namespace qv::test
