#pragma once
// The events between the user marks store and the recorder manager, as the start sequence
// wires them: added and deleted recordings become tasks, results go back into the store.
namespace qv {

class TRecorders;
class TRemarks;

void ConnectRecordersToRemarks(TRecorders& Recorders, TRemarks& Remarks);

}  // namespace qv
