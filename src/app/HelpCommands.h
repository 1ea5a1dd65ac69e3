// The main window's help commands: Help > Contents, Frequently Asked Questions, the Help button and F1, Quick
// tips and Configuration Information.
#pragma once

namespace qm {

class TAssistantQuibb;
class TQMMainScreen;

// Wires the commands on the window, gives it its quick-tips assistant (with the ten topics) and gives the
// window's controls and menu items their "What's this?" texts.
void WireHelpCommands(TQMMainScreen &window);
// The window's quick-tips assistant, once wired.
TAssistantQuibb *Assistant(const TQMMainScreen &window);

} // namespace qm
