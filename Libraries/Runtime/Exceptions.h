#pragma once
// Errors of the program: every exception carries the message a user reads and the name of its class,
// because command-level reports quote both ("... due to EConvertError. ...").
#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
    virtual const char* class_name() const { return "Exception"; }
};

// Declares an exception class NAME deriving from BASE whose class_name() is "NAME".
#define VELUTONE_EXCEPTION(NAME, BASE)                                                                       \
    class NAME : public BASE {                                                                               \
    public:                                                                                                  \
        using BASE::BASE;                                                                                    \
        const char* class_name() const override { return #NAME; }                                           \
    }

VELUTONE_EXCEPTION(EConvertError, Exception);
VELUTONE_EXCEPTION(EListError, Exception);
VELUTONE_EXCEPTION(EApplication_Error, Exception);
VELUTONE_EXCEPTION(EInOutError, Exception);
// "EIO" is the errno macro of the C library, so the class is EIO_Error and reports itself as "EIO".
class EIO_Error : public Exception {
public:
    using Exception::Exception;
    const char* class_name() const override { return "EIO"; }
};
VELUTONE_EXCEPTION(EIntError, Exception);
VELUTONE_EXCEPTION(ERangeError, EIntError);
VELUTONE_EXCEPTION(EIntOverflow, EIntError);
// An integer division by zero (an orbit or a grid without points).
VELUTONE_EXCEPTION(EDivByZero, EIntError);
VELUTONE_EXCEPTION(EMathError, Exception);
VELUTONE_EXCEPTION(EZeroDivide, EMathError);
VELUTONE_EXCEPTION(EInvalidOp, EMathError);
VELUTONE_EXCEPTION(EOverflow, EMathError);

// The class name and text of any exception, for messages that quote them: a foreign std::exception
// is reported with its own text and the class name "Exception".
std::string error_class_name(const std::exception& error);
std::string error_text(const std::exception& error);
