#pragma once
// Whether the user may change the machine's settings, which moving the data root writes: the
// super-user, or a user who may write the machine's registry hive (or, before it exists, its
// folder).
namespace qv {

bool IsUserAdmin();

}  // namespace qv
