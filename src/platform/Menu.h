// Context menus as data: captions, ticks, enabling and actions, turned into real menus by the panel.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace qm {

struct MenuItem;
using MenuItemPtr = std::shared_ptr<MenuItem>;

struct MenuItem {
    QString Caption; // "-" is a separator
    bool Checked = false;
    bool Enabled = true;
    int Tag = 0;
    std::function<void()> Action;
    std::vector<MenuItemPtr> Items; // a submenu when not empty

    bool IsSeparator() const { return Caption == QLatin1String("-"); }
    // Appends an item (or a separator for "-") and returns it.
    MenuItemPtr Add(const QString &caption, std::function<void()> action = {}, int tag = 0);
    // The first direct item with that caption, or null.
    MenuItemPtr Find(const QString &caption) const;
};

// A popup menu: its items and the refresh that runs before it shows.
struct PopupMenu {
    MenuItem Root;
    std::function<void()> OnPopup;

    MenuItemPtr Add(const QString &caption, std::function<void()> action = {}, int tag = 0)
    {
        return Root.Add(caption, std::move(action), tag);
    }
    const std::vector<MenuItemPtr> &Items() const { return Root.Items; }
    // Runs OnPopup, as the menu does before it shows.
    void Refresh() const
    {
        if (OnPopup)
            OnPopup();
    }
    // The item at a path of captions ("Line Thickness", "3 Point"), or null.
    MenuItemPtr Find(std::initializer_list<QString> path) const;
    // Runs the action of the item at a path; false when there is none or it is disabled.
    bool Click(std::initializer_list<QString> path) const;
};

} // namespace qm
