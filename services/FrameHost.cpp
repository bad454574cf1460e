// What a feature of the main window asks of the frame it lives in.
#include "services/FrameHost.h"

namespace {

TFrameHost *RegisteredFrame = nullptr;

}  // namespace

TFrameHost::~TFrameHost() {
  if (RegisteredFrame == this)
    RegisteredFrame = nullptr;
}

TFrameHost *FrameHost() { return RegisteredFrame; }

void SetFrameHost(TFrameHost *host) { RegisteredFrame = host; }
