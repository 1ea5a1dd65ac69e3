// Context menus as data.
#include "platform/Menu.h"

namespace qm {

MenuItemPtr MenuItem::Add(const QString &caption, std::function<void()> action, int tag)
{
    // Items are shared pointers, so the caller can set Checked or Enabled, or add sub-items, on
    // the returned item after it is placed.
    auto item = std::make_shared<MenuItem>();
    item->Caption = caption;
    item->Action = std::move(action);
    item->Tag = tag;
    Items.push_back(item);
    return item;
}

MenuItemPtr MenuItem::Find(const QString &caption) const
{
    // The search is linear and stops at the first match, so a later item with the same caption is
    // never reached.
    for (const auto &item : Items)
        if (item->Caption == caption)
            return item;
    return nullptr;
}

MenuItemPtr PopupMenu::Find(std::initializer_list<QString> path) const
{
    // The walk descends one level per caption, and an empty path returns null because found stays
    // empty.
    const MenuItem *level = &Root;
    MenuItemPtr found;
    for (const auto &caption : path) {
        if (!level)
            return nullptr;
        found = level->Find(caption);
        if (!found)
            return nullptr;
        level = found.get();
    }
    return found;
}

bool PopupMenu::Click(std::initializer_list<QString> path) const
{
    const auto item = Find(path);
    // Disabled items and items without an action, such as separators and submenu heads, report
    // false without running anything.
    if (!item || !item->Enabled || !item->Action)
        return false;
    item->Action();
    return true;
}

} // namespace qm
