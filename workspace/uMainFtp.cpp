// The main window's FTP account command: the account dialog as an editor of the list.
#include "app/uMain.h"
#include "services/uSettingsIni.h"
#include "workspace/FtpAccounts.h"
#include "workspace/uFtpData.h"

TFtpOptions TformMain::FtpOptions() const {
  TFtpOptions options;
  options.Sounds = FFtpSounds;
  options.Overwrite = FFtpOverwrite;
  options.ChangeToLocalDir = FFtpChangeToLocalDir;
  options.Noop = FFtpNoop;
  options.NoopMinutes = FFtpNoopMinutes;
  return options;
}

void TformMain::SetFtpOptions(const TFtpOptions &options) {
  FFtpSounds = options.Sounds;
  FFtpOverwrite = options.Overwrite;
  FFtpChangeToLocalDir = options.ChangeToLocalDir;
  FFtpNoop = options.Noop;
  FFtpNoopMinutes = options.NoopMinutes;
}

void TformMain::DoOpenFtpData() {
  TFtpOptions options = FtpOptions();
  // The dialog hands the list back and stores the selected row itself; the options come back here.
  if (ShowFtpDataDialog(this, SettingsIni, options))
    SetFtpOptions(options);
}
