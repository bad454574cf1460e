// The windows every test program answers before its tests run: a shown main window offers
// the start assistant, and only the assistant's own tests want to see it.
#include "platform/ui/ModalStandingAnswers.h"

namespace {

const bool kAssistantAnswered = [] {
  SetStandingModalAnswer(QStringLiteral("TformAssistent"), 2);
  return true;
}();

}  // namespace
