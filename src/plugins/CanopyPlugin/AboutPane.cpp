#include "AboutPane.h"

#include "Change.h"
#include "CommonUtils.h"
#include "ScaledImage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
const int kIconSize = 48;
const int kTextWidth = 360;
// The notes show a few lines and scroll for the rest.
const int kNotesHeight = 72;

QString text(const char* id)
{
    return Change::tr(QLatin1String(id), QStringLiteral("CanopyPlugin"));
}

// Web addresses open in the default browser, e-mail addresses in the
// desktop's mail program.
void openLink(const QString& link)
{
    if (link.startsWith(QLatin1String("mailto:")))
        CommonUtils::OpenUrl(link);
    else
        CommonUtils::LaunchBrowser(QUrl(link));
}

QLabel* linkLabel(const char* id)
{
    auto* label = new QLabel(CommonUtils::ParseAndCreateHyperLinks(text(id)));
    label->setObjectName(QLatin1String(id));
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The label is not set to open external links itself, so a click arrives as this signal and
    // openLink picks the handler.
    QObject::connect(label, &QLabel::linkActivated, [](const QString& link) { openLink(link); });
    return label;
}

QTextBrowser* notes()
{
    auto* browser = new QTextBrowser;
    browser->setObjectName(QStringLiteral("AboutNotes"));
    // Plain text, so markup characters in a translation show as written.
    browser->setPlainText(text("IDS_CANOPY_ABOUT_NOTES"));
    browser->setFixedSize(kTextWidth, kNotesHeight);
    browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return browser;
}
}

AboutPane::AboutPane(const QString& body, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AboutPane"));
    auto* icon = new QLabel;
    const QString picture = CommonUtils::GetPluginLibraryPath() + QStringLiteral("/plugins/CanopyPlugin/Startup");
    icon->setPixmap(ScaledImage::fitted(picture, QSize(kIconSize, kIconSize), devicePixelRatioF(), "png"));
    icon->setAlignment(Qt::AlignTop);

    auto* name = new QLabel(text("IDS_CANOPY_TITLE"));
    name->setTextFormat(Qt::PlainText);
    QFont big = name->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    name->setFont(big);
    // The body may name the network from the operator list: plain text.
    auto* about = new QLabel(body);
    about->setTextFormat(Qt::PlainText);
    about->setObjectName(QStringLiteral("AboutText"));
    about->setWordWrap(true);
    about->setFixedWidth(kTextWidth);

    auto* ok = new QPushButton(text("IDS_CANOPY_OK"));
    ok->setObjectName(QStringLiteral("AboutOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &AboutPane::done);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    texts->addWidget(name);
    texts->addWidget(about);
    texts->addWidget(notes());
    texts->addWidget(linkLabel("IDS_CANOPY_ABOUT_WEB"));
    texts->addWidget(linkLabel("IDS_CANOPY_ABOUT_SUPPORT"));
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(icon);
    top->addLayout(texts);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 14);
    layout->addLayout(top);
    layout->addSpacing(6);
    layout->addLayout(buttons);
}
