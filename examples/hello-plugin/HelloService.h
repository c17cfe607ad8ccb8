// HelloPlugin's service object.
#ifndef HELLO_HELLOSERVICE_H
#define HELLO_HELLOSERVICE_H

#include "IHelloService.h"

#include <QObject>

// Looks the greeting up anew on each call and puts the name into it.
class HelloService : public QObject, public IHelloService {
    Q_OBJECT
    Q_INTERFACES(IHelloService)

public:
    QString Greet(const QString& name) override;
};

#endif
