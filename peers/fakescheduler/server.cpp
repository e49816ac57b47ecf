// The fake TV-card scheduler as an in-process server library: the scheduler, the recording
// task and the connection object for its events.
#include "peers/fakescheduler/recording_task.h"
#include "peers/fakescheduler/scheduler.h"
#include "peers/fakescheduler/scheduler_connection.h"
#include "platform/com/server_module.h"

namespace qv {
namespace {

constexpr CLSID CLSID_Scheduler = Guid("{3C5E7A10-6B2D-4F8E-9A41-0D7C2B5E8F11}");
constexpr CLSID CLSID_Recordingtask = Guid("{3C5E7A11-6B2D-4F8E-9A41-0D7C2B5E8F11}");

const TServerClass classes[] = {
    {{CLSID_Scheduler, "WdrkScheduler.Scheduler.1", SchedulerProgId, "Scheduler Class", "Apartment", ""},
     &CreateScheduler},
    {{CLSID_Recordingtask, "WdrkScheduler.Recordingtask.1", RecordingtaskProgId,
      "Recordingtask Class", "Apartment", ""},
     &CreateRecordingtask},
    {{CLSID_CoSchedulerConnection, "WdrkScheduler.SchedulerConnection.1",
      "WdrkScheduler.SchedulerConnection", "SchedulerConnection Class", "Apartment", ""},
     &CreateSchedulerConnection},
};

}  // namespace
}  // namespace qv

QV_COM_SERVER_EXPORTS(qv::classes)
