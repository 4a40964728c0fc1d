# A thin front over the scripts and CMake.
.PHONY: run test dist bench fuzz clean

run:
	scripts/run.sh $(CODE)

test:
	scripts/test.sh

dist:
	scripts/setup.sh
	scripts/build.sh -DVEXA_BUILD_TESTS=OFF
	rm -rf dist
	cmake --install build/win --prefix dist

bench:
	scripts/bench.sh

fuzz:
	scripts/setup.sh
	scripts/fuzz.sh

clean:
	rm -rf build dist
