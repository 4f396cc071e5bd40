/*
 * Builds the modal About dialog: the red lamp scaled to 48 x 48 beside the name and version, the
 * rights line below, and a default OK button that accepts the dialog. Every widget is parented to
 * the dialog, so Qt deletes them with it.
 */
#include "control/AboutBox.h"

#include "control/Artwork.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zm::control {

AboutBox::AboutBox(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Corvane Zelmarin Control"));
    setModal(true);
    auto* logo = new QLabel(this);
    logo->setPixmap(lampPicture(true).scaled(48, 48));
    auto* name = new QLabel(QStringLiteral("Zelmarin Control\nVersion 1.0"), this);
    auto* rights = new QLabel(QStringLiteral("Copyright (C) Corvane. All rights reserved."), this);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    // As the default button, OK also answers the Enter key.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* top = new QHBoxLayout;
    top->addWidget(logo);
    // Stretch 1 gives the name all the spare width beside the fixed-size logo.
    top->addWidget(name, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(rights);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

}  // namespace zm::control
