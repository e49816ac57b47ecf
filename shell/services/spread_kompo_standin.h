#pragma once
// The data module with the shared image lists and the dial-up connection manager
// (GlobalSpreadKompo) until its own lands: it holds the connection manager only.
#include "download/dialup/conn_manager.h"

namespace qv::standin {

class TSpreadKompo {
public:
  TConnManager ConnManager;
};

}  // namespace qv::standin
