/*
 * Routes pop-up menus through one global service pointer. A test recorder installs itself over it,
 * and a widget-based QMenu implementation serves when nothing is installed.
 */
#include "platform/ui/PopupMenus.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QMenu>

namespace zm {

namespace {

// Not owned; null means the built-in widget menus serve.
PopupMenus* gInstalled = nullptr;

class WidgetPopupMenus : public PopupMenus {
public:
    // Blocks in QMenu::exec until the menu closes, then maps the chosen action back to its
    // position in request.items.
    int popup(const PopupMenuRequest& request) override
    {
        // Without a screen a menu could never be answered.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || QGuiApplication::platformName() == QLatin1String("offscreen"))
            return -1;
        QMenu menu(request.title);
        std::vector<QAction*> actions;
        for (const auto& item : request.items) {
            QAction* a = item.separator ? menu.addSeparator() : menu.addAction(item.caption);
            a->setEnabled(item.enabled);
            if (item.checked) {
                a->setCheckable(true);
                a->setChecked(true);
            }
            // Separators are pushed too, so an action's index in this vector equals its item's
            // index in the request.
            actions.push_back(a);
        }
        // An out-of-range default is ignored rather than indexing past the vector.
        if (request.defaultItem >= 0 && request.defaultItem < int(actions.size())) menu.setDefaultAction(actions[request.defaultItem]);
        // exec returns null when the menu is dismissed, which matches no action and yields -1
        // below.
        QAction* chosen = menu.exec(request.globalPos);
        for (std::size_t i = 0; i < actions.size(); ++i)
            if (actions[i] == chosen) return int(i);
        return -1;
    }
};

}  // namespace

PopupMenus& PopupMenus::current()
{
    static WidgetPopupMenus widgetMenus;
    // The widget menus are built on first use and serve whenever no service is installed.
    return gInstalled ? *gInstalled : widgetMenus;
}

void PopupMenus::install(PopupMenus* menus) { gInstalled = menus; }

// Installing in the constructor and restoring in the destructor lets nested recorders unwind in
// reverse order of creation.
ScriptedPopupMenus::ScriptedPopupMenus() : previous_(gInstalled) { install(this); }

ScriptedPopupMenus::~ScriptedPopupMenus() { install(previous_); }

int ScriptedPopupMenus::popup(const PopupMenuRequest& request)
{
    // Every request is recorded, even one answered with -1 because the script ran out.
    shown_.push_back(request);
    if (answers_.empty()) return -1;
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
}

}  // namespace zm
