// Preloaded into the test programs of a thread-sanitizer build, and so into
// every program they start: tells the sanitizer about the hand-overs of Qt's
// locks and threads. QMutex, QWaitCondition, QSemaphore and QThread
// synchronise inside the Qt library, which is not instrumented, so without
// this every value guarded by one of them looks unguarded:
// - a QMutex unlock (also the one inside a wait) happens before the next
//   lock of that mutex; a QSemaphore release before the acquire it lets
//   through;
// - the end of a QThread's thread (run() and Qt's own finish) happens before
//   isRunning(), isFinished() or wait() report it finished;
// - what a thread did before it handed a function to another thread's event
//   loop (QMetaObject::invokeMethod) happens before the function runs, and
//   the function before a blocking caller goes on.
// Only calls into Qt are seen, not Qt's calls among its own functions.
//
// Not instrumented itself, so its own bookkeeping makes no hand-over the
// sanitizer would see, and bound to the sanitizer only weakly, so that a
// program without it (a shell, Xvfb) runs as it would without the preload.
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <dlfcn.h>
#include <cstring>
#include <pthread.h>
#include <unistd.h>

extern "C" {
void __tsan_acquire(void* addr) __attribute__((weak));
void __tsan_release(void* addr) __attribute__((weak));
}

namespace {

void acquired(const void* lock)
{
    if (__tsan_acquire)
        __tsan_acquire(const_cast<void*>(lock));
}

void releasing(const void* lock)
{
    if (__tsan_release)
        __tsan_release(const_cast<void*>(lock));
}

// Qt's own function of that (mangled) name, the one this file stands in for.
template <typename F>
F qtFunction(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// The threads Qt started, by their QThread (the argument of Qt's thread
// function). A fixed table: memory allocated here and freed on another
// thread would itself look like a race. A slot whose thread has ended is
// taken again when the table is full.
enum SlotState { Free, Running, Ended };
struct ThreadSlot {
    std::atomic<const void*> thread{nullptr};
    std::atomic<int> state{Free};
};
const int kSlots = 1024;
ThreadSlot s_threads[kSlots];

ThreadSlot* slotOf(const void* thread)
{
    for (ThreadSlot& slot : s_threads) {
        if (slot.thread.load() == thread)
            return &slot;
    }
    return nullptr;
}

ThreadSlot* newSlot(const void* thread)
{
    if (ThreadSlot* slot = slotOf(thread))
        return slot;
    for (int wanted : {Free, Ended}) {
        for (ThreadSlot& slot : s_threads) {
            int state = wanted;
            if (slot.state.compare_exchange_strong(state, Running)) {
                slot.thread.store(thread);
                return &slot;
            }
        }
    }
    return nullptr;
}

struct ThreadStart {
    void* (*function)(void*);
    void* arg;
    ThreadSlot* slot;
};

// Marks the thread ended when its function returns or the thread is
// cancelled (QThread::terminate unwinds through here).
struct EndOfThread {
    const ThreadStart start;
    ~EndOfThread()
    {
        releasing(start.arg);
        start.slot->state.store(Ended);
    }
};

void* runThread(void* p)
{
    const ThreadStart start = *static_cast<ThreadStart*>(p);
    delete static_cast<ThreadStart*>(p);
    EndOfThread end{start};
    return start.function(start.arg);
}

bool calledFromQt(void* caller)
{
    Dl_info info;
    return dladdr(caller, &info) && info.dli_fname && std::strstr(info.dli_fname, "libQt5Core.so");
}

// Qt said the thread has finished; its function may still be returning, for
// a moment. Never waits for a thread that was not started.
void threadFinished(const void* thread)
{
    ThreadSlot* slot = slotOf(thread);
    for (int i = 0; slot && i < 1000 && slot->state.load() == Running; ++i)
        usleep(1000);
    if (slot && slot->state.load() == Ended)
        acquired(thread);
}

// A function on its way to another thread's event loop, wrapped: Qt's event
// queue carries the wrapper, which hands the caller's past to the function
// and the function's past back to a blocking caller.
class HandedOver : public QtPrivate::QSlotObjectBase {
public:
    explicit HandedOver(QtPrivate::QSlotObjectBase* inner)
        : QSlotObjectBase(&impl)
        , m_inner(inner)
    {
    }

private:
    static void impl(int which, QSlotObjectBase* self, QObject* receiver, void** args, bool* ret)
    {
        auto* handed = static_cast<HandedOver*>(self);
        switch (which) {
        case Call:
            acquired(handed);
            handed->m_inner->call(receiver, args);
            releasing(handed);
            break;
        case Destroy:
            acquired(handed);
            handed->m_inner->destroyIfLastRef();
            delete handed;
            break;
        case Compare:
            *ret = handed->m_inner->compare(args);
            break;
        }
    }

    QtPrivate::QSlotObjectBase* m_inner;
};

}

bool QMetaObject::invokeMethodImpl(QObject* object, QtPrivate::QSlotObjectBase* slot, Qt::ConnectionType type,
                                   void* ret)
{
    static const auto qt = qtFunction<bool (*)(QObject*, QtPrivate::QSlotObjectBase*, Qt::ConnectionType, void*)>(
        "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv");
    // Qt takes one reference; this one is held until Qt returns.
    auto* handed = new HandedOver(slot);
    handed->ref();
    releasing(handed);
    const bool invoked = qt(object, handed, type, ret);
    acquired(handed);
    handed->destroyIfLastRef();
    return invoked;
}

extern "C" int pthread_create(pthread_t* id, const pthread_attr_t* attr, void* (*function)(void*), void* arg)
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto next = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    ThreadSlot* slot = calledFromQt(__builtin_return_address(0)) ? newSlot(arg) : nullptr;
    if (!slot)
        return next(id, attr, function, arg);
    slot->state.store(Running);
    auto* start = new ThreadStart{function, arg, slot};
    const int result = next(id, attr, runThread, start);
    if (result != 0) {
        delete start;
        slot->state.store(Ended);
    }
    return result;
}

bool QThread::isRunning() const
{
    static const auto qt = qtFunction<bool (*)(const QThread*)>("_ZNK7QThread9isRunningEv");
    const bool running = qt(this);
    if (!running)
        threadFinished(this);
    return running;
}

bool QThread::isFinished() const
{
    static const auto qt = qtFunction<bool (*)(const QThread*)>("_ZNK7QThread10isFinishedEv");
    const bool finished = qt(this);
    if (finished)
        threadFinished(this);
    return finished;
}

bool QThread::wait(QDeadlineTimer deadline)
{
    static const auto qt = qtFunction<bool (*)(QThread*, QDeadlineTimer)>("_ZN7QThread4waitE14QDeadlineTimer");
    const bool finished = qt(this, deadline);
    if (finished)
        threadFinished(this);
    return finished;
}

bool QThread::wait(unsigned long time)
{
    static const auto qt = qtFunction<bool (*)(QThread*, unsigned long)>("_ZN7QThread4waitEm");
    const bool finished = qt(this, time);
    if (finished)
        threadFinished(this);
    return finished;
}

void QMutex::lock() QT_MUTEX_LOCK_NOEXCEPT
{
    static const auto qt = qtFunction<void (*)(QMutex*)>("_ZN6QMutex4lockEv");
    qt(this);
    acquired(this);
}

bool QMutex::tryLock(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    static const auto qt = qtFunction<bool (*)(QMutex*, int)>("_ZN6QMutex7tryLockEi");
    const bool locked = qt(this, timeout);
    if (locked)
        acquired(this);
    return locked;
}

void QMutex::unlock() noexcept
{
    static const auto qt = qtFunction<void (*)(QMutex*)>("_ZN6QMutex6unlockEv");
    releasing(this);
    qt(this);
}

bool QWaitCondition::wait(QMutex* lockedMutex, QDeadlineTimer deadline)
{
    static const auto qt =
        qtFunction<bool (*)(QWaitCondition*, QMutex*, QDeadlineTimer)>("_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer");
    releasing(lockedMutex);
    const bool woken = qt(this, lockedMutex, deadline);
    acquired(lockedMutex);
    return woken;
}

bool QWaitCondition::wait(QMutex* lockedMutex, unsigned long time)
{
    static const auto qt =
        qtFunction<bool (*)(QWaitCondition*, QMutex*, unsigned long)>("_ZN14QWaitCondition4waitEP6QMutexm");
    releasing(lockedMutex);
    const bool woken = qt(this, lockedMutex, time);
    acquired(lockedMutex);
    return woken;
}

void QSemaphore::acquire(int n)
{
    static const auto qt = qtFunction<void (*)(QSemaphore*, int)>("_ZN10QSemaphore7acquireEi");
    qt(this, n);
    acquired(this);
}

bool QSemaphore::tryAcquire(int n)
{
    static const auto qt = qtFunction<bool (*)(QSemaphore*, int)>("_ZN10QSemaphore10tryAcquireEi");
    const bool got = qt(this, n);
    if (got)
        acquired(this);
    return got;
}

bool QSemaphore::tryAcquire(int n, int timeout)
{
    static const auto qt = qtFunction<bool (*)(QSemaphore*, int, int)>("_ZN10QSemaphore10tryAcquireEii");
    const bool got = qt(this, n, timeout);
    if (got)
        acquired(this);
    return got;
}

void QSemaphore::release(int n)
{
    static const auto qt = qtFunction<void (*)(QSemaphore*, int)>("_ZN10QSemaphore7releaseEi");
    releasing(this);
    qt(this, n);
}
