#pragma once
// The data module with the shared image lists and the dial-up connection manager
// (GlobalSpreadKompo) until its own lands. There is no dial-up line on this platform, so the
// manager never finds an active connection.
namespace qv::standin {

class TConnManager {
public:
  bool Asynchronous = true;
  bool Connected = false;
  // Told by the start whether dial-up is off (the network is a LAN).
  bool LanOnly = false;
  // Looks for active dial-up connections.
  void Refresh() { Connected = false; }
};

class TSpreadKompo {
public:
  TConnManager ConnManager;
};

}  // namespace qv::standin
