#pragma once

namespace tylog {

class frmStationIDWindow;

// The setup window's load: scales it, reads QSOpref.txt (all or nothing) and checks the UTC offset,
// fills the prefix and state tables, sets the two answers, reads the keyer settings from wave2.txt,
// WK.txt and CW.txt, the radio's from RigCntrl.txt and the spotting's from PackSpot.txt (their windows
// load when first shown and show them) and fills the setup fields from the settings. Each file that
// fails is told by name and why (WK.txt, RigCntrl.txt and PackSpot.txt are silent: what they cannot
// give keeps its default), and the loader goes on; without the settings the answers and fields stay
// empty and the offset unasked.
void LoadStationSetup(frmStationIDWindow& f);

// The keyers' settings, read at the setup window's load. wave2.txt into KeyerSettings.Voice, which the
// voice window shows when it loads (a window already loaded shows it at once); the window is not loaded
// for it. Throws VbError when the file is missing, short or holds a value that does not convert; the
// values read before stay, the rest keep their defaults.
void LoadVoiceSettings();

// The CW timing of the registry, then CW.txt ("cw.txt") into KeyerSettings.CW and its keying
// type into Keyer.CWKeyingType, which the CW window shows when it loads (a window already loaded shows
// them at once); the window is not loaded for it, but the external keyer's window is when the file
// chooses that keyer, and a counting loop chosen without a count is calibrated, as showing them would.
// Silent: without the file nothing changes; a short or malformed file keeps what was read, and the
// window keeps its design keying option "None" while the type read is in force. Something there that is no file it can read (a named pipe, a folder) changes
// nothing either and throws VbError, so that it is told.
void LoadCWSettings();

// Starts reading the prefix table on a thread of its own, ahead of the setup window's load, which
// joins it at its own step and tells what became of it there, as when it reads the table itself.
// Nothing may touch PrefixTable in between.
void ReadPrefixTableAhead();

} // namespace tylog
