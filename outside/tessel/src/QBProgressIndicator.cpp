#include <tessel/QBProgressIndicator.h>

#include <algorithm>
#include <cmath>

QBProgressIndicator::~QBProgressIndicator()
{
    m_maxValueTimer.cancel();
    m_moveTimer.cancel();
}

platform::TimerHandle QBProgressIndicator::animate(double target, double seconds, std::function<void()> done)
{
    double tick = std::chrono::duration<double>(tickInterval).count();
    long steps = seconds > 0 ? std::max(1L, std::lround(seconds / tick)) : 1;
    double start = doubleValue();
    auto step = std::make_shared<long>(0);
    auto handle = std::make_shared<platform::TimerHandle>();
    // The timer holds only a weak hold on the view: a bar that goes away stops its run.
    std::weak_ptr<QBProgressIndicator> weakSelf
        = std::static_pointer_cast<QBProgressIndicator>(shared_from_this());
    *handle = platform::RunLoop::current().addRepeatingTimer(tickInterval, [=] {
        auto self = weakSelf.lock();
        if (!self) {
            handle->cancel();
            return;
        }
        ++*step;
        if (*step >= steps) {
            handle->cancel();
            self->ProgressIndicator::setDoubleValue(target);
            if (done)
                done();
            return;
        }
        self->ProgressIndicator::setDoubleValue(start + (target - start) * static_cast<double>(*step) / static_cast<double>(steps));
    });
    return *handle;
}

void QBProgressIndicator::startProgressIndicatorWithMaxValue(double maxValue, double seconds)
{
    m_maxValueTimer.cancel();
    m_moveTimer.cancel();
    setMaxValue(maxValue);
    ProgressIndicator::setDoubleValue(minValue());
    std::weak_ptr<QBProgressIndicator> weakSelf = std::static_pointer_cast<QBProgressIndicator>(shared_from_this());
    m_maxValueTimer = animate(maxValue, seconds, [weakSelf] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        if (auto delegate = self->m_delegate.lock())
            delegate->didIndicatorMaxValue(*self);
    });
}

void QBProgressIndicator::setDoubleValue(double value, double seconds)
{
    m_moveTimer.cancel();
    if (seconds <= 0) {
        ProgressIndicator::setDoubleValue(value);
        return;
    }
    m_moveTimer = animate(std::clamp(value, minValue(), maxValue()), seconds, {});
}

void QBProgressIndicator::incrementBy(double delta, double seconds)
{
    setDoubleValue(doubleValue() + delta, seconds);
}

void QBProgressIndicator::endProgressIndicator()
{
    m_maxValueTimer.cancel();
    m_moveTimer.cancel();
    ProgressIndicator::setDoubleValue(maxValue());
}
