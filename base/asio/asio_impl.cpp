// The one translation unit that compiles Asio, Asio's SSL layer and Beast (they are
// built with separate compilation, see cmake/Dependencies.cmake).
#include <boost/asio/impl/src.hpp>
#include <boost/asio/ssl/impl/src.hpp>
#include <boost/beast/src.hpp>
