# Sourced by the scripts that stop at their first failure ("set -Eeuo pipefail"): before the
# script ends, the failing command says where it was, what it was and the status it gave,
# so no step of the set-up, the build or the demo ends the script with nothing printed.
# A command in a function or a subshell reports there and again where that was called.
tapistro_report_failure() {
  local status=$1 line=$2 command=$3 script=$4
  echo "*** ${script##*/}, line $line: \`$command\` failed with status $status" >&2
}
trap 'tapistro_report_failure $? $LINENO "$BASH_COMMAND" "${BASH_SOURCE[0]:-$0}"' ERR
