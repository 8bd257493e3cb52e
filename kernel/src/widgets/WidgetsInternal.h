// What the widget sources share and nobody else needs.
#pragma once

class LuButton;

namespace MIVOR::detail {

// The application's button list (ButtonList.cpp), kept by LuButton's registration.
void AddButton(LuButton* button);
// Also lets go of the button when it is the held one.
void RemoveButton(LuButton* button);

}  // namespace MIVOR::detail
