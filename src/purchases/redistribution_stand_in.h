#pragma once

namespace qo::purchases {

// Registers a stand-in for the net-mass redistribution dialog (Frm_Redistribuire) until the dialog
// itself is built: a stub window carrying the two buttons its openers show and hide,
// CMD_Redistribuie_IN and CMD_Redistribuie_OUT. Drop this call when the dialog registers itself.
void registerRedistributionStandIn();

} // namespace qo::purchases
