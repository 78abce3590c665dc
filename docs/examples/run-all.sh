#!/bin/sh
# Runs every example at a small size, as the test suite does: each must
# finish without error. The Python ones need openturns and distributed.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
python=${PYTHON:-/usr/bin/python3}
"$python" "$here/sweep.py" 3
"$python" "$here/reliability.py" 100
"$python" "$here/sobol.py" 20
"$python" "$here/dask_cluster.py" 100
"$here/job_array.sh" 3
