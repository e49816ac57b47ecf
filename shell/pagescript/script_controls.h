#pragma once
// The controls a page script declares and the properties its lines give them.
#include <memory>
#include <string>

#include "foundation/settings/page_script_limits.h"
#include "shell/pagescript/page_obj.h"

namespace qv {

class TSkinNew;

// Sizes and places within the limits of page_script_limits.h.
int ScriptSize(int Value);
int ScriptPosition(int Value);

// The type's control, invisible, on the host, named; null for a type the language lacks.
std::unique_ptr<TPageObj> CreateScriptControl(const std::string& Type, const std::string& Name, QWidget* Host,
                                              const TSkinNew* Skin);

// Gives the object one property (name in lower case, value trimmed); Line is the whole line.
// Names the object's kind does not take, and values that do not parse, change nothing.
void ApplyScriptProperty(TPageObj& Object, const std::string& Name, const std::string& Value, const std::string& Line,
                         QWidget* Host, const TSkinNew* Skin);

// The caption of a button, speed button or label, the text of a mask edit.
void SetScriptCaption(TPageObj& Object, const std::string& Caption);

// The depth-first first image of that exact name on the host and its panels, leaving out the
// excluded control; null when there is none.
QWidget* FindHostImage(QWidget* Host, const std::string& Name, const QWidget* Excluded);

}  // namespace qv
