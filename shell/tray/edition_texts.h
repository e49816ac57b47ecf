#pragma once
// The edition object's texts that follow the language: the labels of its seven category
// ratings, language texts 114010401 to 114010407.
namespace qv {

class TLanguage;
class TModifier;

void ApplyEditionTexts(const TLanguage& language, TModifier& edition);

}  // namespace qv
