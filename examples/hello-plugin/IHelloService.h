// The service HelloPlugin offers to other plug-ins: they ask the container
// for interface number 4097 of HelloPlugin and cast the answer to this.
#ifndef HELLO_IHELLOSERVICE_H
#define HELLO_IHELLOSERVICE_H

#include <QObject>
#include <QString>

class IHelloService {
public:
    virtual ~IHelloService() {}
    // A greeting for `name` in the interface language.
    virtual QString Greet(const QString& name) = 0;
};

Q_DECLARE_INTERFACE(IHelloService, "org.example.hello.IHelloService")

#endif
