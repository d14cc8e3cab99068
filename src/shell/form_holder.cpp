/*
 * Queues the deletion of unloaded forms; the flush empties the queue before running it, so late
 * timers find nothing.
 */
#include "shell/form_holder.h"

namespace jc {

std::map<int, std::function<void()>>& UnloadedForms()
{
    static std::map<int, std::function<void()>> forms;
    return forms;
}

void DestroyUnloadedForms()
{
    auto forms = std::move(UnloadedForms());
    UnloadedForms().clear();
    for (auto& [key, destroy] : forms)
        destroy();
}

} // namespace jc
